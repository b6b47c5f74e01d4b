/*
 * Sorts the launch arguments into flags, paths and a first error, and supplies the help text;
 * acting on the result is left to the caller.
 */
#include "frontend/LaunchArguments.h"

namespace verbarium::frontend {

LaunchArguments LaunchArguments::Parse(const std::vector<std::string>& args, bool loose) {
    LaunchArguments out;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            // Only the first "--" is dropped: "-- -x" yields the path "-x", and a second "--"
            // would be a path too.
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            out.Help = true;
        } else if (options && (arg == "--version" || arg == "-v")) {
            // A lone "-" is too short to be an option and counts as a path.
            out.Version = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // The first unknown option is the one reported; reading goes on, so a later --help
            // still registers.
            if (!loose && out.Error.empty())
                out.Error = "unknown option " + arg;
        } else if (!loose) {
            // Loose reading collects no paths, since in "-style fusion" the value would look like
            // one.
            out.Paths.push_back(arg);
        }
    }
    return out;
}

std::string LaunchArguments::Usage() {
    return "Usage: verbarium [PATH...]\n"
           "Shows how the imported applications word their user-interface strings in other\n"
           "languages. Each PATH (an application bundle, a folder of bundles, a source tree, a\n"
           "locale tree, a Qt translations folder, a folder of desktop entries or a single\n"
           "resource file) is imported at launch, after the imports kept from earlier sessions.\n"
           "\n"
           "Options:\n"
           "  -h, --help       show this help and exit\n"
           "  -v, --version    show the version and exit\n"
           "  --               take what follows as paths, even when it starts with \"-\"\n"
           "\n"
           "Qt's own options (-platform, -style, ...) are taken as well. The command-line\n"
           "front end is verbarium-cli (verbarium-cli --help).\n";
}

}  // namespace verbarium::frontend
