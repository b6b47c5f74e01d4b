/*
 * Edits the target, search and base code preferences through one shared dialog. Construction
 * builds the widgets, connects them and fills them from the preferences; SetLanguages later
 * replaces the list and moves codes between ticks and text field. Edits run checkInput, which
 * decides whether OK is enabled and what the message says, apart from a failed save. Nothing is
 * stored before okBut_Action, which reads the fields through the same cleanup as the checks. The
 * dialog outlives a showing, so mKnownCodes and the rows of the list must change together.
 */
#include "frontend/LangWin.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "catalogue/language/LanguageCodes.h"
#include "catalogue/views/LanguageSettings.h"
#include "frontend/App.h"
#include "frontend/LanguageNames.h"
#include "persistence/SmartPreferences.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Helpers.h"

namespace verbarium::frontend {

namespace LS = LanguageSettings;

namespace {

// The QPointer turns null when the dialog is destroyed, also when its parent deletes it, so
// Instance can test it and build a new one instead of returning a dangling pointer.
QPointer<LangWin>& shared() {
    static QPointer<LangWin> instance;
    return instance;
}

enum Column { CodeColumn, NameColumn, StringsColumn };

QString normalised(const QString& code) {
    return QString::fromStdString(LanguageCodes::Normalise(code.toStdString()));
}

// A language code as folders and tables write it: a language of two or three letters, then
// subtags for script, region or variant ("es_419", "zh-Hant-TW", "sr@latin").
bool isLanguageCode(const QString& code) {
    // Built once and anchored at both ends. "german" fails because after "ger" a separator must
    // follow, and "pt_B" fails because a subtag needs at least two characters.
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*(@[A-Za-z]+)?(\\.[A-Za-z0-9-]+)?$"));
    return form.match(code).hasMatch();
}

// Why code cannot be stored, or "" when it can.
QString refusal(const QString& code) {
    if (isLanguageCode(code))
        return {};
    // Reached only for text that is not shaped like a code, so a language name gets a hint with
    // the code to type instead of the general refusal.
    const std::string_view known = LanguageCodes::LegacyNameCode(code.toStdString());
    if (!known.empty()) {
        return QObject::tr("\u201C%1\u201D is a language name, not a code: type \u201C%2\u201D.")
            .arg(code, QString::fromUtf8(known.data(), static_cast<qsizetype>(known.size())));
    }
    return QObject::tr("“%1” is not a language code (codes look like “de” or “es_419”).").arg(code);
}

}  // namespace

LangWin* LangWin::Instance(QWidget* parent) {
    // The parent counts only when the dialog is created; later calls return the existing one under
    // its first parent.
    if (shared().isNull())
        shared() = new LangWin(parent);
    return shared();
}

void LangWin::ReleaseInstance() {
    // Deleting null does nothing, so this may be called before any Instance() or twice in a row.
    // The QPointer clears itself.
    delete shared().data();
}

LangWin::LangWin(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Languages"));
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);

    auto* listLabel = new QLabel(tr("Languages of the imported applications:"));
    langList = new QTreeWidget;
    langList->setObjectName(QStringLiteral("langList"));
    langList->setAccessibleName(tr("Languages of the imported applications"));
    langList->setRootIsDecorated(false);
    langList->setUniformRowHeights(true);
    langList->setAlternatingRowColors(true);
    langList->setHeaderLabels({tr("Code"), tr("Language"), tr("Strings")});
    langList->header()->setStretchLastSection(false);
    langList->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    langList->header()->setSectionResizeMode(CodeColumn, QHeaderView::ResizeToContents);
    langList->header()->setSectionResizeMode(StringsColumn, QHeaderView::ResizeToContents);
    listLabel->setBuddy(langList);

    auto* label1 = new QLabel(
        tr("Target language codes (\"en\" or \"es_419\"), separated by comma or space:"));
    label1->setWordWrap(true);
    langCodes = new QLineEdit;
    langCodes->setObjectName(QStringLiteral("langCodes"));
    langCodes->setAccessibleName(tr("Target language codes"));
    label1->setBuddy(langCodes);
    auto* label2 = new QLabel(tr("Search language code:"));
    langCodeBox = new QComboBox;
    langCodeBox->setObjectName(QStringLiteral("langCodeBox"));
    langCodeBox->setEditable(true);
    langCodeBox->setInsertPolicy(QComboBox::NoInsert);
    langCodeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    langCodeBox->setMinimumContentsLength(12);
    // The line edit exists only once the box is editable, so this must come after
    // setEditable(true). The box owns it.
    langCode = langCodeBox->lineEdit();
    // Typing completes to a code, not to the "code  name" label the list shows: a label in the
    // field would read as a search code and a base code, and be refused.
    langCodeBox->completer()->setCompletionRole(Qt::UserRole);
    langCodeBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    langCode->setObjectName(QStringLiteral("langCode"));
    langCodeBox->setAccessibleName(tr("Search language"));
    langCode->setAccessibleName(tr("Search language code"));
    label2->setBuddy(langCodeBox);
    message = new QLabel;
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    message->hide();
    cancelBut = new QPushButton(tr("Cancel"));
    okBut = new QPushButton(tr("OK"));
    okBut->setObjectName(QStringLiteral("okBut"));
    cancelBut->setObjectName(QStringLiteral("cancelBut"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->addWidget(listLabel);
    layout->addWidget(langList, 1);
    layout->addWidget(label1);
    layout->addWidget(langCodes);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label2);
    searchRow->addWidget(langCodeBox, 1);
    layout->addLayout(searchRow);
    layout->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelBut);
    buttons->addWidget(okBut);
    layout->addLayout(buttons);
    setMinimumSize(340, 300);
    resize(580, 440);

    okBut->setDefault(true);
    okBut->setAutoDefault(true);
    cancelBut->setAutoDefault(true);
    setTabOrder(langList, langCodes);
    setTabOrder(langCodes, langCodeBox);
    setTabOrder(langCodeBox, cancelBut);
    setTabOrder(cancelBut, okBut);

    // These connections come after all widgets exist, because checkInput touches both fields, the
    // list, the message and the OK button.
    connect(langCodes, &QLineEdit::textChanged, this, [this] { checkInput(); });
    connect(langCode, &QLineEdit::textChanged, this, [this] { checkInput(); });
    connect(langList, &QTreeWidget::itemChanged, this, [this] { checkInput(); });
    // A language picked from the list puts its code in the field, where a base code may follow.
    connect(langCodeBox, &QComboBox::activated, this, [this](int index) {
        langCodeBox->setEditText(langCodeBox->itemData(index).toString());
    });
    connect(okBut, &QPushButton::clicked, this, [this] { okBut_Action(); });
    connect(cancelBut, &QPushButton::clicked, this, [this] { cancelBut_Action(); });
    // Runs last: it sets texts, which already fire the connections above.
    open_();
}

// At construction mKnownCodes is still empty, so every stored target code lands in the text field.
// The first SetLanguages turns those it lists into ticks.
void LangWin::open_() {
    SmartPreferences& prefs = App::Prefs();
    QStringList codes;
    for (const std::string& s : Helpers::StringValues(prefs.ValueAsArray(LS::kTargetCodes))) {
        codes << QString::fromStdString(s);
    }
    showCodes(codes);
    QString search =
        QString::fromStdString(prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue());
    const std::string base = prefs.Value(LS::kBaseCode, LS::kDefaultBaseCode).StringValue();
    // A base of "en" is left out of the field: search "de" with base "fr" shows "de, fr", with
    // base "en" just "de".
    if (!Text::Equals(base, "en"))
        search += QStringLiteral(", ") + QString::fromStdString(base);
    langCodeBox->setEditText(search);
    // Called by hand because textChanged is not emitted when a text stays the same, as with an
    // empty field set to empty.
    checkInput();
}

void LangWin::showCodes(const QStringList& codes) {
    QStringList ticked;
    QStringList typed;
    for (const QString& code : codes) {
        // The code is normalised for the lookup but mKnownCodes is compared as it stands, apart
        // from case. With "de" and "fr" listed, the codes "fr" and "es_419" tick "fr" and leave
        // "es_419" in the field in its own spelling.
        if (mKnownCodes.contains(normalised(code), Qt::CaseInsensitive))
            ticked << normalised(code);
        else
            typed << code;
    }
    // Each changed check state would emit itemChanged and run checkInput on a half-updated list.
    // Only the list is silenced: the text set below still signals, and callers finish with a
    // checkInput of their own.
    const QSignalBlocker quiet(langList);
    for (int i = 0; i < langList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = langList->topLevelItem(i);
        item->setCheckState(CodeColumn, ticked.contains(item->text(CodeColumn), Qt::CaseInsensitive)
                                            ? Qt::Checked
                                            : Qt::Unchecked);
    }
    langCodes->setText(typed.join(QStringLiteral(", ")));
}

// The checks and the saving both split text through here or through LS::CleanupCodes directly, so
// what is validated is what gets stored.
QStringList LangWin::cleanupCodes(const QString& text) {
    QStringList out;
    for (const std::string& code : LS::CleanupCodes(text.toStdString())) {
        out << QString::fromStdString(code);
    }
    return out;
}

QStringList LangWin::chosenCodes() const {
    QStringList codes;
    for (int i = 0; i < langList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = langList->topLevelItem(i);
        if (item->checkState(CodeColumn) == Qt::Checked)
            codes << item->text(CodeColumn);
    }
    return codes + cleanupCodes(langCodes->text());
}

void LangWin::SetLanguages(const std::vector<LanguageCount>& languages) {
    // Ticks live only in the list items, and clearing or refilling the box can change its edit
    // text, so both are read before anything is cleared and put back at the end.
    const QStringList chosen = chosenCodes();
    const QString search = langCode->text();
    mKnownCodes.clear();
    {
        // Covers the list alone. The box may still set off checkInput while mKnownCodes is partly
        // filled; the call at the end of the method gives the result that stands.
        const QSignalBlocker quiet(langList);
        langList->clear();
        langCodeBox->clear();
        const QLocale locale;
        for (const LanguageCount& l : languages) {
            const QString code = QString::fromStdString(l.Code);
            mKnownCodes << code;
            // A language whose files are not all read yet has no count to show: its files are
            // read when it is chosen.
            const QString strings = locale.toString(static_cast<qlonglong>(l.Strings));
            // In an English locale 1200 strings with 2 unread files show as "1,200 + not read
            // yet", 0 strings with unread files as "not read yet", and 0 strings with none unread
            // as "0".
            QString shown = strings;
            if (l.UnreadFiles > 0)
                shown = l.Strings > 0 ? tr("%1 + not read yet").arg(strings) : tr("not read yet");
            auto* item = new QTreeWidgetItem(langList, {code, NativeLanguageName(code), shown});
            // The flag only permits ticking. The check box appears once showCodes gives the item a
            // check state.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setTextAlignment(StringsColumn, Qt::AlignRight | Qt::AlignVCenter);
            if (l.UnreadFiles > 0) {
                item->setToolTip(
                    StringsColumn,
                    l.UnreadFiles == 1
                        ? tr("1 file of this language is not read yet; it is read when the "
                             "language is a target or the search language.")
                        : tr("%1 files of this language are not read yet; they are read when the "
                             "language is a target or the search language.")
                              .arg(QLocale().toString(static_cast<qlonglong>(l.UnreadFiles))));
            }
            // The bare code goes in as user data, the role that both the completer and the
            // activated handler read; without it they would yield no code.
            langCodeBox->addItem(LanguageLabel(code), code);
        }
    }
    // Sorts the codes afresh against the new list: one that was typed and is now listed becomes a
    // tick, and a ticked one no longer listed moves to the text field, so no choice is lost.
    showCodes(chosen);
    langCodeBox->setEditText(search);
    checkInput();
}

void LangWin::checkInput() {
    QStringList problems;
    const QStringList typed = cleanupCodes(langCodes->text());
    const QStringList search = cleanupCodes(langCode->text());
    for (const QString& code : typed) {
        // "*" is accepted as a target code only. Among the search codes it goes through refusal
        // like other text and is turned down.
        const QString why = code == QStringLiteral("*") ? QString() : refusal(code);
        // A bad code typed in both fields gives the same sentence, which is shown once.
        if (!why.isEmpty() && !problems.contains(why))
            problems << why;
    }
    // Only a search code and a base code are ever stored, so codes after the second are not
    // checked.
    for (const QString& code : search.mid(0, 2)) {
        const QString why = refusal(code);
        if (!why.isEmpty() && !problems.contains(why))
            problems << why;
    }
    const bool valid = problems.isEmpty();
    // Unknown codes do not block OK. Missing targets or an empty search field do, without a
    // message.
    okBut->setEnabled(valid && !chosenCodes().isEmpty() && !langCode->text().trimmed().isEmpty());
    // Codes no imported catalogue holds: allowed (a later import may bring them), but said.
    QStringList unknown;
    // Before a list has arrived nothing is known, and every code would be reported as unknown.
    // Ticked codes need no check, since they come from the list.
    if (valid && !mKnownCodes.isEmpty()) {
        QStringList asked = typed;
        // The base code is not compared with the list, only the search code.
        if (!search.isEmpty())
            asked << search.first();
        for (const QString& code : asked) {
            if (code == QStringLiteral("*"))
                continue;
            // Repeats are dropped whatever their case, so "xx" as target and "XX" as search code
            // are named once, in the first spelling.
            if (!mKnownCodes.contains(normalised(code), Qt::CaseInsensitive) &&
                !unknown.contains(code, Qt::CaseInsensitive)) {
                unknown << code;
            }
        }
    }
    if (!valid)
        message->setText(problems.join(QLatin1Char('\n')));
    else
        message->setText(
            tr("No imported application holds: %1").arg(unknown.join(QStringLiteral(", "))));
    // With valid input and nothing unknown, the text just set has an empty list of codes; hiding
    // the label keeps it from being seen.
    message->setVisible(!valid || !unknown.isEmpty());
}

void LangWin::okBut_Action() {
    SmartPreferences& prefs = App::Prefs();
    std::vector<std::string> codes;
    for (const QString& c : chosenCodes())
        codes.push_back(c.toStdString());
    try {
        prefs.SetValue(LS::kTargetCodes, MakeStringArray(codes));
        const std::string search = Text::Trim(langCode->text().toStdString());
        const std::string stored =
            prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue();
        if (!Text::Equals(search, stored)) {
            // "de, fr" stores "de" as search code and "fr" as base code.
            const std::vector<std::string> parts = LS::CleanupCodes(search);
            if (!parts.empty())
                prefs.SetValue(LS::kSearchCode, parts[0]);
            if (parts.size() >= 2)
                prefs.SetValue(LS::kBaseCode, parts[1]);
        }
    } catch (const RuntimeException& e) {
        // A code the settings file cannot hold: said where the codes are typed, the sheet stays.
        message->setText(QString::fromStdString(Text::EscapeControls(e.Message())));
        // Input that passed the checks may have left the label hidden, so it is shown explicitly.
        // Returning here skips done(), which would hide the dialog.
        message->setVisible(true);
        return;
    }
    // Set before done(), which emits finished and accepted, so that a handler of those signals
    // already sees it. It records that OK saved, not that the codes differ from the earlier ones.
    hasChanged = true;
    done(QDialog::Accepted);
}

// done() does not pass through reject(), so the flag is cleared here too. The fields are not
// restored: what was typed is still there at the next showing.
void LangWin::cancelBut_Action() {
    hasChanged = false;
    done(QDialog::Rejected);
}

void LangWin::reject() {
    // Escape and closing the sheet are Cancel.
    hasChanged = false;
    // Hides the dialog and emits its signals, so the flag has to be cleared first.
    QDialog::reject();
}

}  // namespace verbarium::frontend
