#pragma once

#include <QTemporaryDir>
#include <QtGlobal>
#include <filesystem>

#include "frontend/App.h"
#include "frontend/LangWin.h"
#include "persistence/CFPreferences.h"

// What the window's tests share: a home of their own, so that no test reads or writes the user's
// preferences, caches or data.
namespace verbarium::frontend::testing {

// Points HOME and the XDG folders into home.
inline void UseHome(const QTemporaryDir& home) {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(".cache").toUtf8());
}

// Starts from empty preferences, as on a first launch.
inline void FreshPreferences(const QTemporaryDir& home) {
    App::ReleasePrefs();
    LangWin::ReleaseInstance();
    std::filesystem::remove_all(home.filePath(".config").toStdString());
    CoreFoundation::CFPreferences::ResetForTesting();
}

}  // namespace verbarium::frontend::testing
