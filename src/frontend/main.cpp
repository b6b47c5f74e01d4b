#include <QStyleHints>
#include <iostream>

#include "frontend/App.h"
#include "frontend/LaunchArguments.h"
#include "frontend/Theme.h"
#include "frontend/Window1.h"
#include "platform/FileItem.h"
#include "platform/MemoryPolicy.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
    using verbarium::frontend::LaunchArguments;
    // --help and --version answer before a window (or a display) is needed.
    const LaunchArguments early = LaunchArguments::Parse(argumentsOf(argc, argv), true);
    if (early.Help) {
        std::cout << LaunchArguments::Usage();
        return 0;
    }
    if (early.Version) {
        std::cout << "verbarium " << VERBARIUM_VERSION << '\n';
        return 0;
    }
    verbarium::MemoryPolicy::ReturnLargeBlocks();
    // Qt 6 scales for high-resolution displays by itself and follows the desktop's colour scheme.
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // In the user's language when the window is translated into it (English otherwise).
    verbarium::frontend::App app(argc, argv, true);
    // What is left once Qt has taken its own options.
    const LaunchArguments launch = LaunchArguments::Parse(argumentsOf(argc, argv));
    if (!launch.Error.empty()) {
        std::cerr << "verbarium: " << launch.Error << "\nTry 'verbarium --help'.\n";
        return 2;
    }
    verbarium::frontend::ApplyDesktopColourScheme(app);
    verbarium::frontend::Window1 window;
    window.show();
    window.Open();
    for (const std::string& path : launch.Paths) {
        auto item = verbarium::FileItem::FromPath(std::filesystem::absolute(path).string());
        if (item && item->Exists())
            window.ImportAtLaunch(item->NativePath());
        else
            std::cerr << "verbarium: " << path << ": "
                      << (item ? item->WhyMissing() : std::string("No such file or folder"))
                      << '\n';
    }
    return app.exec();
}
