#pragma once

#include <QFont>

namespace verbarium::frontend {

// The window was drawn for a 13-point system font; its lists and hint use 11 points of that scale.
// Scaling the desktop's own font by the same ratio keeps the drawing's proportions and follows the
// user's font settings.
QFont SmallFont(const QFont& base);

}  // namespace verbarium::frontend
