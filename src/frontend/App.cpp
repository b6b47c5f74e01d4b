/*
 * Sets up the application's identity, translations and menu bar, and gives access to one shared
 * preferences store. The store is built when first asked for and released at shutdown, and Quit
 * depends on whether the event loop has started.
 */
#include "frontend/App.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <cstdlib>

#include "frontend/MenuBar1.h"
#include "frontend/UiTranslations.h"
#include "persistence/SmartPreferences.h"

namespace verbarium::frontend {

namespace {
std::unique_ptr<SmartPreferences>& store() {
    static std::unique_ptr<SmartPreferences> prefs;
    return prefs;
}
}  // namespace

App::App(int& argc, char** argv, bool userLanguage) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Verbarium"));
    setApplicationDisplayName(QStringLiteral("Verbarium"));
    setApplicationVersion(QStringLiteral(VERBARIUM_VERSION));
    setOrganizationName(QStringLiteral("Verbarium"));
    setDesktopFileName(QStringLiteral("verbarium"));
    setWindowIcon(QIcon(QStringLiteral(":/verbarium.png")));
    // Before the first text is made.
    if (userLanguage) {
        UiTranslations::Install(*this, QLocale::system().uiLanguages(), UiTranslations::Folders(),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    mMenuBar = new MenuBar1();
    // Launching without documents is the platform's new-document event: start-up is then finished.
    QTimer::singleShot(0, this, [this] { StartupFinished = true; });
    // Releases the store while the application object still exists. The destructor does it again
    // for runs that end without this signal; a second release does nothing.
    connect(this, &QCoreApplication::aboutToQuit, this, [] { ReleasePrefs(); });
}

App::~App() {
    ReleasePrefs();
    // The QPointer is null if the menu bar was already destroyed, and a parent widget deletes its
    // own children, so only an unparented one is deleted here.
    if (mMenuBar != nullptr && mMenuBar->parent() == nullptr)
        delete mMenuBar;
}

App* App::Instance() {
    return qobject_cast<App*>(QCoreApplication::instance());
}

SmartPreferences& App::Prefs() {
    auto& prefs = store();
    if (!prefs)
        prefs = std::make_unique<SmartPreferences>("Verbarium", false);
    return *prefs;
}

bool App::Flag(const char* key, bool otherwise) {
    // The kind is checked because a stored text or number must give otherwise and not be read as a
    // Boolean.
    const Value stored = Prefs().Value(key, otherwise);
    return stored.GetKind() == Value::Kind::Boolean ? stored.BooleanValue() : otherwise;
}

void App::ReleasePrefs() {
    store().reset();
}

void App::Quit(std::int64_t code) {
    mQuitting = true;
    if (StartupFinished) {
        QCoreApplication::exit(static_cast<int>(code));
    } else {
        // Runs no destructors and emits no aboutToQuit, so ReleasePrefs isn't called on this path.
        std::_Exit(static_cast<int>(code));
    }
}

}  // namespace verbarium::frontend
