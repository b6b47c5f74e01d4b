/*
 * Shows notices as rows in a vertical layout and hides the whole strip when no row is left. The
 * layout is the only list of notices: a row carries its summary and key as dynamic properties,
 * which Notices and RemoveNotices read back. AddNotice builds a row and wires its buttons, and
 * removeRow takes one out, whether by the close button, the action button or a key. Details open
 * in a separate window that does not block.
 */
#include "frontend/NoticeBar.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "frontend/ReturnKey.h"

namespace verbarium::frontend {

namespace {

// Lets a long path wrap after its separators: a label breaks lines only at spaces and at these.
QString breakable(QString text) {
    // Puts a zero-width space after each slash, so "/usr/share" gains two invisible places to
    // break.
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return text;
}

}  // namespace

void NoticeBar::ShowDetails(QWidget* parent, const QString& summary,
                            const QList<NoticeDetail>& details) {
    auto* dialog = new QDialog(parent);
    // show() returns at once and nobody keeps the pointer, so the dialog deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("importDetails"));
    dialog->setWindowTitle(QObject::tr("Import Details"));
    dialog->setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(summary, dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QTreeWidget(dialog);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setWordWrap(true);
    list->setUniformRowHeights(false);
    list->setHeaderLabels({QObject::tr("Bundle"), QObject::tr("File"), QObject::tr("Line:Column"),
                           QObject::tr("Reason")});
    for (const NoticeDetail& d : details) {
        // Passing the list as parent also inserts the row. The four texts follow the order of the
        // header labels.
        auto* item = new QTreeWidgetItem(list, {d.Bundle, d.File, d.Position, d.Reason});
        for (int c = 0; c < 4; ++c)
            item->setToolTip(c, item->text(c));
    }
    list->header()->setStretchLastSection(true);
    // Measured after the rows are in, since the widths come from their contents. The reason column
    // takes the space that remains.
    for (int c = 0; c < 3; ++c)
        list->resizeColumnToContents(c);
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so pressing it emits rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->resize(720, 360);
    dialog->show();
}

// Empty parts drop out with their separators: "App", "a.po", "12:5" and "bad quote" give "App —
// a.po:12:5: bad quote", while without file and position it is "App: bad quote".
QString NoticeDetail::Text() const {
    QString line = Bundle;
    if (!File.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + File;
    if (!Position.isEmpty())
        line += QLatin1Char(':') + Position;
    return line + QStringLiteral(": ") + Reason;
}

NoticeBar::NoticeBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("noticeBar"));
    mList = new QVBoxLayout(this);
    mList->setContentsMargins(8, 6, 8, 6);
    mList->setSpacing(4);
    // An explicit hide keeps the empty strip out of sight when the parent window is shown;
    // AddNotice shows it.
    hide();
}

void NoticeBar::AddNotice(const QString& summary, const QList<NoticeDetail>& details,
                          const QString& actionText, std::function<void()> action,
                          const QString& key) {
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("notice"));
    row->setFrameShape(QFrame::StyledPanel);
    // Keeps the summary as given, without the zero-width spaces the label's text receives.
    row->setProperty("summary", summary);
    row->setProperty("key", key);
    // A warm tint that reads as a warning on light and dark palettes alike.
    row->setStyleSheet(QStringLiteral(
        "QFrame#notice { background: rgba(230, 160, 40, 0.18); border: 1px solid rgba(200, 130, "
        "20, 0.55); border-radius: 4px; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 4, 4);
    auto* icon = new QLabel(row);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(breakable(summary), row);
    text->setWordWrap(true);
    // Markup characters in a path or reason are shown literally.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // However long the reason, it wraps rather than widening the window.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->setMinimumWidth(120);
    // A label whose width the layout ignores is given the height of its first wrapping; it takes
    // the height of every line at the width it gets instead, so no reason is cut off.
    text->installEventFilter(this);
    layout->addWidget(text, 1);
    // The buttons sit in a column of their own at the right, so a narrow window keeps them whole.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    if (!details.isEmpty()) {
        auto* more = new QPushButton(tr("Show List\u2026"), row);
        more->setAutoDefault(false);
        PressOnReturn(more);
        QStringList lines;
        for (const NoticeDetail& d : details)
            lines << d.Text();
        // The lambda holds its own copies, because the parameters are references that end with
        // this call.
        connect(more, &QPushButton::clicked, this, [this, summary, details, lines] {
            emit DetailsRequested(summary, lines);
            ShowDetails(window(), summary, details);
        });
        buttons->addWidget(more);
    }
    if (action) {
        auto* act = new QPushButton(actionText, row);
        act->setObjectName(QStringLiteral("noticeAction"));
        act->setAutoDefault(false);
        PressOnReturn(act);
        connect(act, &QPushButton::clicked, this, [this, row, action] {
            // Dismissed first: the action may add notices of its own.
            removeRow(row);
            action();
        });
        buttons->addWidget(act);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* close = new QToolButton(row);
    close->setObjectName(QStringLiteral("dismiss"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::StrongFocus);
    PressOnReturn(close);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Dismiss"));
    close->setAccessibleName(tr("Dismiss"));
    connect(close, &QToolButton::clicked, this, [this, row] { removeRow(row); });
    layout->addWidget(close, 0, Qt::AlignTop);
    mList->addWidget(row);
    show();
}

void NoticeBar::removeRow(QWidget* row) {
    mList->removeWidget(row);
    row->hide();
    // Deletion waits for the event loop because this can run inside a click handler of the row's
    // own button. Deleting at once would destroy the lambda that still has its action to run.
    row->deleteLater();
    if (mList->count() == 0)
        hide();
}

void NoticeBar::RemoveNotices(const QString& key) {
    // Goes backwards because a removal shifts later rows down: going forwards, removing row 0
    // would move row 1 into its place and skip it.
    for (int i = mList->count() - 1; i >= 0; --i) {
        QWidget* w = mList->itemAt(i)->widget();
        if (w != nullptr && w->property("key").toString() == key)
            removeRow(w);
    }
}

QStringList NoticeBar::Notices() const {
    QStringList out;
    for (int i = 0; i < mList->count(); ++i) {
        if (QWidget* w = mList->itemAt(i)->widget())
            out << w->property("summary").toString();
    }
    return out;
}

void NoticeBar::ClearNotices() {
    // takeAt hands over the layout item but not its widget, so both are deleted, the widget first
    // while the item can still name it. Rows go at once here, unlike in removeRow, so this must
    // not be called from a signal of a button in a listed row.
    while (QLayoutItem* item = mList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    hide();
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            // The label already has its new width when the resize event arrives. If 300 pixels
            // need three lines and 600 need two, widening lowers the minimum height again.
            const int needed = label->heightForWidth(label->width());
            // A result of zero or less gives no usable height. Skipping an unchanged value lets
            // the resize that a new minimum causes settle.
            if (needed > 0 && needed != label->minimumHeight())
                label->setMinimumHeight(needed);
        }
    }
    // The base class returns false, so the label still receives the event.
    return QWidget::eventFilter(watched, event);
}

}  // namespace verbarium::frontend
