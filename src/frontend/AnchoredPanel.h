#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace verbarium::frontend {

// Lays out its children as drawn at a design size: each keeps its rectangle, and an anchored edge
// keeps its distance to the same edge of the panel when the panel is resized, so a control anchored
// left and right stretches with it.
class AnchoredPanel : public QWidget {
    Q_OBJECT
  public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    AnchoredPanel(QSize designSize, QWidget* parent = nullptr);

    // Places child at rect (in the design size's coordinates) with the given anchor flags.
    void Place(QWidget* child, QRect rect, int anchors);
    QSize sizeHint() const override { return mDesignSize; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Placement {
        QWidget* widget;
        QRect rect;
        int anchors;
    };
    QRect geometryFor(const Placement& p, QSize size) const;

    QSize mDesignSize;
    QList<Placement> mPlacements;
};

}  // namespace verbarium::frontend
