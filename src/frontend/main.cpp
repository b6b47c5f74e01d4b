#include <QStyleHints>

#include "frontend/App.h"
#include "frontend/Theme.h"
#include "frontend/Window1.h"

int main(int argc, char** argv) {
    // Qt 6 scales for high-resolution displays by itself and follows the desktop's colour scheme.
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    verbarium::frontend::App app(argc, argv);
    verbarium::frontend::ApplyDesktopColourScheme(app);
    verbarium::frontend::Window1 window;
    window.show();
    window.Open();
    return app.exec();
}
