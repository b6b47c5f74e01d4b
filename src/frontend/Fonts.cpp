/*
 * Scales a font by 11/13 in the unit it was set in, points or pixels.
 */
#include "frontend/Fonts.h"

namespace verbarium::frontend {

QFont SmallFont(const QFont& base) {
    QFont f = base;
    if (base.pointSizeF() > 0) {
        f.setPointSizeF(base.pointSizeF() * 11.0 / 13.0);
    } else if (base.pixelSize() > 0) {
        // Pixel sizes are whole numbers: 20 gives 16, and 10 gives the least size, 9.
        f.setPixelSize(qMax(9, base.pixelSize() * 11 / 13));
    }
    return f;
}

}  // namespace verbarium::frontend
