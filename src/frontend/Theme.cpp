/*
 * Switches a light application to a dark look when the desktop asks for one. The check of the
 * current palette comes first, so an application that is already dark never starts the outside
 * program that reads the desktop's setting. A call that made the switch leaves a dark palette
 * behind, so a further call returns early.
 */
#include "frontend/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleFactory>

namespace verbarium::frontend {

namespace {

// A GTK_THEME without a dark ending does not settle the matter; the desktop's setting is still
// asked.
bool desktopPrefersDark() {
    const QString gtkTheme = qEnvironmentVariable("GTK_THEME").toLower();
    if (gtkTheme.endsWith(QLatin1String(":dark")) || gtkTheme.endsWith(QLatin1String("-dark"))) {
        return true;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        return false;
    QProcess p;
    p.start(QStringLiteral("gsettings"),
            {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
             QStringLiteral("color-scheme")});
    // The caller is blocked meanwhile, so the wait ends after half a second, and no answer counts
    // as light.
    if (!p.waitForFinished(500)) {
        p.kill();
        return false;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String("dark"));
}

// Compares the two colours instead of using a threshold: the palette set below has a window
// lightness of 46 against 230 for its text, so it counts as dark.
bool paletteIsDark(const QPalette& p) {
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
}

}  // namespace

void ApplyDesktopColourScheme(QApplication& app) {
    if (paletteIsDark(app.palette()) || !desktopPrefersDark())
        return;
    // Fusion draws its controls from the palette, so the colours below reach them.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), mid(90, 90, 95);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(38, 38, 41));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Mid, mid);
    p.setColor(QPalette::Highlight, QColor(47, 93, 138));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(110, 170, 230));
    // The calls above set a colour for every group, so the disabled shades must follow them or be
    // overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    app.setPalette(p);
}

}  // namespace verbarium::frontend
