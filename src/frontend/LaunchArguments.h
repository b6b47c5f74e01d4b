#pragma once

#include <string>
#include <vector>

namespace verbarium::frontend {

// What the window is started with: `verbarium [--help | --version] [PATH...]`. The paths are
// imported at launch, after the imports the preferences name; "--" ends the options, so that a
// path may start with "-".
struct LaunchArguments {
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Paths;
    // Why the arguments cannot be taken ("unknown option -x"), or "".
    std::string Error;

    // Reads args (without the program's name). Qt's own options (-platform, -style…) must have
    // been taken out before, as QApplication does; with loose set, options this program does not
    // know are passed over instead of refused, for a look at the arguments before Qt has seen them.
    static LaunchArguments Parse(const std::vector<std::string>& args, bool loose = false);
    // The text --help prints.
    static std::string Usage();
};

}  // namespace verbarium::frontend
