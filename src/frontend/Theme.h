#pragma once

class QApplication;

namespace verbarium::frontend {

// Follows the desktop's dark colour scheme where Qt's platform integration does not: when the
// desktop asks for dark (GNOME's color-scheme "prefer-dark", or a GTK_THEME ending in ":dark" /
// "-dark") and the palette in use is light, switches to the Fusion style with a dark palette.
void ApplyDesktopColourScheme(QApplication& app);

}  // namespace verbarium::frontend
