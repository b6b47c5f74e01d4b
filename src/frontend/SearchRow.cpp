#include "frontend/SearchRow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolButton>

#include "frontend/Fonts.h"
#include "frontend/ReturnKey.h"

namespace verbarium::frontend {

SearchRow::SearchRow(QObject* parent) : QObject(parent) {
    KeyEdit = new QLineEdit;
    KeyEdit->setObjectName(QStringLiteral("keyEdit"));
    KeyEdit->setClearButtonEnabled(true);
    KeyEdit->setPlaceholderText(tr("Search strings"));
    // Named for a screen reader, which hears no placeholder as a name; so is the clear button the
    // field draws.
    KeyEdit->setAccessibleName(tr("Search term"));
    for (QToolButton* clear : KeyEdit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the search term"));
    Modes = new SearchModeButtons;
    Modes->setObjectName(QStringLiteral("modes"));
    Error = new QLabel;
    Error->setObjectName(QStringLiteral("searchError"));
    Error->setFont(SmallFont(Error->font()));
    // One line that never widens the window: a long message is cut, and whole in the tooltip.
    Error->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Error->setTextFormat(Qt::PlainText);
    QPalette errorColours = Error->palette();
    errorColours.setColor(QPalette::WindowText, QColor(0xC0, 0x1C, 0x28));
    Error->setPalette(errorColours);
    Error->hide();
    LangBut = new QPushButton(tr("Languages"));
    LangBut->setObjectName(QStringLiteral("langBut"));
    LangBut->setAutoDefault(false);
    PressOnReturn(LangBut);

    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    RefreshTimer->setInterval(500);
    RefreshTimer->setSingleShot(true);
    connect(KeyEdit, &QLineEdit::textChanged, RefreshTimer, [this] { RefreshTimer->start(); });
    connect(RefreshTimer, &QTimer::timeout, this, &SearchRow::SearchNow);
    KeyEdit->installEventFilter(this);
}

void SearchRow::AddTo(QVBoxLayout* content) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(KeyEdit, 1);
    row->addWidget(Modes);
    row->addSpacing(4);
    row->addWidget(LangBut);
    content->addLayout(row);
    content->addWidget(Error);
}

void SearchRow::ShowError(const QString& message) {
    QString line = message;
    line.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    Error->setText(line);
    Error->setToolTip(line);
    Error->setVisible(!line.isEmpty());
}

namespace {

// Whether a menu of window has an enabled action whose shortcut is key, which is not one of the
// editing keys a text field keeps for its own text.
bool menuShortcut(const QWidget* window, const QKeyEvent* key) {
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Delete}) {
        if (key->matches(edit))
            return false;
    }
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : window->findChildren<QAction*>()) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

}  // namespace

bool SearchRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == KeyEdit && event->type() == QEvent::ShortcutOverride) {
        // Consumed here, the field does not claim the key, and the menu's shortcut runs.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) &&
            menuShortcut(KeyEdit->window(), key))
            return true;
    }
    if (watched != KeyEdit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && MoveToResults) {
        MoveToResults();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        emit Submitted();
        emit SearchNow();
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && JobsRunning &&
        JobsRunning()) {
        emit CancelRequested();
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        !KeyEdit->text().isEmpty()) {
        KeyEdit->clear();
        emit SearchNow();
        return true;
    }
    return false;
}

}  // namespace verbarium::frontend
