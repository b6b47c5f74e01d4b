#pragma once

#include <QApplication>
#include <QPointer>
#include <cstdint>
#include <memory>

#include "frontend/MenuBar1.h"

namespace verbarium {
class SmartPreferences;
}

namespace verbarium::frontend {

// The application object: brings the program up, owns the one preferences store and the menu bar.
class App : public QApplication {
    Q_OBJECT
  public:
    // With userLanguage, the texts are translated into the first of the system's languages the
    // window is translated into (tests leave it off and see the English texts).
    App(int& argc, char** argv, bool userLanguage = false);
    ~App() override;

    // The registered application object, or nullptr when the running QApplication is not one.
    static App* Instance();

    // The one preferences store, created on first use and kept (and synchronised) to the end.
    static SmartPreferences& Prefs();
    // Synchronises and destroys the store; the next Prefs() builds a new one. For shutdown and
    // tests.
    static void ReleasePrefs();
    // A Boolean preference; otherwise when it is missing or of another kind.
    static bool Flag(const char* key, bool otherwise);

    // Before start-up has finished, ends the process at once with code; afterwards quits normally.
    void Quit(std::int64_t code);
    bool IsQuitting() const { return mQuitting; }

    MenuBar1* Menu() const { return mMenuBar; }

    // True from the first turn of the event loop on (the platform's first new-document event).
    bool StartupFinished = false;

  private:
    bool mQuitting = false;
    QPointer<MenuBar1> mMenuBar;
};

}  // namespace verbarium::frontend
