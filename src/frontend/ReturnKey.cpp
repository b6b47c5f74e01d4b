/*
 * Lets Return and Enter click a button through an event filter that the button owns.
 */
#include "frontend/ReturnKey.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace verbarium::frontend {

namespace {

class ReturnPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The cast holds because PressOnReturn installs this filter only on buttons; click() does
        // nothing on a disabled one.
        static_cast<QAbstractButton*>(watched)->click();
        // The key press ends here.
        return true;
    }
};

}  // namespace

void PressOnReturn(QAbstractButton* button) {
    button->installEventFilter(new ReturnPresses(button));
}

}  // namespace verbarium::frontend
