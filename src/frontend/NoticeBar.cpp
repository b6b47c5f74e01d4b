#include "frontend/NoticeBar.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace verbarium::frontend {

namespace {

void showDetails(QWidget* parent, const QString& summary, const QStringList& details) {
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QObject::tr("Import Details"));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(summary, dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* text = new QPlainTextEdit(details.join(QLatin1Char('\n')), dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->resize(640, 360);
    dialog->show();
}

}  // namespace

NoticeBar::NoticeBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("noticeBar"));
    mList = new QVBoxLayout(this);
    mList->setContentsMargins(8, 6, 8, 6);
    mList->setSpacing(4);
    hide();
}

void NoticeBar::AddNotice(const QString& summary, const QStringList& details,
                          const QString& actionText, std::function<void()> action) {
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("notice"));
    row->setFrameShape(QFrame::StyledPanel);
    row->setProperty("summary", summary);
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
    auto* text = new QLabel(summary, row);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text, 1);
    if (!details.isEmpty()) {
        auto* more = new QPushButton(tr("Show List\u2026"), row);
        more->setAutoDefault(false);
        more->setFocusPolicy(Qt::NoFocus);
        connect(more, &QPushButton::clicked, this, [this, summary, details] {
            emit DetailsRequested(summary, details);
            showDetails(window(), summary, details);
        });
        layout->addWidget(more, 0, Qt::AlignTop);
    }
    auto* close = new QToolButton(row);
    if (action) {
        auto* act = new QPushButton(actionText, row);
        act->setObjectName(QStringLiteral("noticeAction"));
        act->setAutoDefault(false);
        connect(act, &QPushButton::clicked, this, [close, action] {
            // Dismissed first: the action may add notices of its own.
            close->click();
            action();
        });
        layout->addWidget(act, 0, Qt::AlignTop);
    }
    close->setObjectName(QStringLiteral("dismiss"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Dismiss"));
    connect(close, &QToolButton::clicked, this, [this, row] {
        row->deleteLater();
        mList->removeWidget(row);
        if (mList->count() == 0)
            hide();
    });
    layout->addWidget(close, 0, Qt::AlignTop);
    mList->addWidget(row);
    show();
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
    while (QLayoutItem* item = mList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    hide();
}

}  // namespace verbarium::frontend
