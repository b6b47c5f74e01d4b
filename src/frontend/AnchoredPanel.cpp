/*
 * Stores the design rectangle of each placed child and computes its geometry from that, both on
 * placement and on every resize, so clamped sizes never carry over to the next one.
 */
#include "frontend/AnchoredPanel.h"

#include <QResizeEvent>

namespace verbarium::frontend {

AnchoredPanel::AnchoredPanel(QSize designSize, QWidget* parent)
    : QWidget(parent), mDesignSize(designSize) {}

void AnchoredPanel::Place(QWidget* child, QRect rect, int anchors) {
    child->setParent(this);
    mPlacements.append({child, rect, anchors});
    child->setGeometry(geometryFor(mPlacements.back(), size()));
}

QRect AnchoredPanel::geometryFor(const Placement& p, QSize size) const {
    const int dw = size.width() - mDesignSize.width();
    const int dh = size.height() - mDesignSize.height();
    int left = p.rect.left();
    int top = p.rect.top();
    int width = p.rect.width();
    int height = p.rect.height();
    // Horizontal: anchored right only moves; anchored on both sides stretches.
    if ((p.anchors & Right) && (p.anchors & Left)) {
        // With a panel 100 wider than designed, a child at left 10 and 50 wide becomes 150 wide
        // here; anchored right only, it moves to left 110.
        width += dw;
    } else if (p.anchors & Right) {
        left += dw;
    }
    if ((p.anchors & Bottom) && (p.anchors & Top)) {
        height += dh;
    } else if (p.anchors & Bottom) {
        top += dh;
    }
    // A panel much smaller than designed could make a stretched size negative.
    return QRect(left, top, qMax(0, width), qMax(0, height));
}

void AnchoredPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Placement& p : mPlacements)
        p.widget->setGeometry(geometryFor(p, event->size()));
}

}  // namespace verbarium::frontend
