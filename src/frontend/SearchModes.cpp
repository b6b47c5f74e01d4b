/*
 * Translates search options between three forms: values in the preferences, a line of words as the
 * search history keeps it, and the checked state of a row of buttons with a menu. The two name
 * tables serve both written forms. In the widget the state lives in the actions, which buttons,
 * menu and shortcuts share; Options reads it and SetOptions writes it. Similar search is not part
 * of SearchOptions, so it travels beside them as a separate flag or action.
 */
#include "frontend/SearchModes.h"

#include <QHBoxLayout>
#include <QMenu>
#include <array>
#include <utility>

#include "frontend/App.h"
#include "persistence/SmartPreferences.h"

namespace verbarium::frontend {

namespace {

using Match = SearchOptions::Match;
using Scope = SearchOptions::Scope;

// These names are written to the preferences and into mode texts, so changing one makes values
// already stored unreadable. ParseSearchMode tests each word against both tables, so no name may
// occur in both or equal "similar", "case" or "verbatim". nameOf falls back to the first entry.
constexpr std::array<std::pair<Match, const char*>, 5> kMatchNames{{{Match::Contains, "contains"},
                                                                    {Match::WholeWord, "word"},
                                                                    {Match::StartsWith, "prefix"},
                                                                    {Match::Exact, "exact"},
                                                                    {Match::Regex, "regex"}}};
constexpr std::array<std::pair<Scope, const char*>, 5> kScopeNames{{{Scope::KeysAndValues, "both"},
                                                                    {Scope::KeysOnly, "keys"},
                                                                    {Scope::ValuesOnly, "values"},
                                                                    {Scope::NotesOnly, "notes"},
                                                                    {Scope::All, "all"}}};

// Gives otherwise when the preference is not a string or holds a name not in the table, so unknown
// stored values do no harm beyond losing the choice.
template <typename Enum, std::size_t N>
Enum stored(const char* key, const std::array<std::pair<Enum, const char*>, N>& names,
            Enum otherwise) {
    const Value value = App::Prefs().Value(key);
    if (value.GetKind() != Value::Kind::String)
        return otherwise;
    for (const auto& [e, name] : names) {
        if (value.StringRef() == name)
            return e;
    }
    return otherwise;
}

template <typename Enum, std::size_t N>
const char* nameOf(Enum e, const std::array<std::pair<Enum, const char*>, N>& names) {
    for (const auto& [each, name] : names) {
        if (each == e)
            return name;
    }
    return names.front().second;
}

}  // namespace

// Each option keeps SearchOptions' own default when nothing usable is stored. After a similar
// search the match preference holds "similar", which is not in kMatchNames, so Mode is the default
// then and StoredSimilarSearch has to be asked as well.
SearchOptions StoredSearchOptions() {
    SearchOptions options;
    options.Mode = stored(kSearchMatch, kMatchNames, options.Mode);
    options.In = stored(kSearchIn, kScopeNames, options.In);
    options.CaseSensitive = App::Flag(kSearchCaseSensitive, options.CaseSensitive);
    options.Normalised = App::Flag(kSearchNormalised, options.Normalised);
    return options;
}

bool StoredSimilarSearch() {
    const Value value = App::Prefs().Value(kSearchMatch);
    return value.GetKind() == Value::Kind::String && value.StringRef() == "similar";
}

// Similar search shares the match preference, so storing it overwrites the match mode, which is
// not kept anywhere else.
void StoreSearchOptions(const SearchOptions& options, bool similar) {
    SmartPreferences& prefs = App::Prefs();
    prefs.SetValue(kSearchMatch,
                   std::string(similar ? "similar" : nameOf(options.Mode, kMatchNames)));
    prefs.SetValue(kSearchIn, std::string(nameOf(options.In, kScopeNames)));
    prefs.SetValue(kSearchCaseSensitive, options.CaseSensitive);
    prefs.SetValue(kSearchNormalised, options.Normalised);
}

// The match mode is written in every case, the rest only where it departs from the usual: whole
// words, case-sensitive, in values only gives "word case values". ParseSearchMode fills what is
// left out from the defaults of SearchOptions, so reading a text back relies on those being keys
// and values, normalised and not case-sensitive.
QString SearchModeText(const SearchOptions& options, bool similar) {
    QStringList words{QString::fromLatin1(similar ? "similar" : nameOf(options.Mode, kMatchNames))};
    if (options.CaseSensitive)
        words << QStringLiteral("case");
    if (options.In != Scope::KeysAndValues)
        words << QString::fromLatin1(nameOf(options.In, kScopeNames));
    if (!options.Normalised)
        words << QStringLiteral("verbatim");
    return words.join(QLatin1Char(' '));
}

// Words may come in any order, unknown ones are ignored, and of two match or scope names the later
// wins. "similar case verbatim" sets similar and CaseSensitive, clears Normalised and leaves Mode
// and In at their defaults.
SearchOptions ParseSearchMode(const QString& text, bool& similar) {
    SearchOptions options;
    similar = false;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::string w = word.toStdString();
        if (w == "similar")
            similar = true;
        else if (w == "case")
            options.CaseSensitive = true;
        else if (w == "verbatim")
            options.Normalised = false;
        for (const auto& [match, name] : kMatchNames) {
            if (w == name)
                options.Mode = match;
        }
        for (const auto& [scope, name] : kScopeNames) {
            if (w == name)
                options.In = scope;
        }
    }
    return options;
}

// Creates the actions first, since the groups, the menu and the buttons all refer to them. Options
// without a button of their own go into the menu behind MoreButton.
SearchModeButtons::SearchModeButtons(QWidget* parent) : QWidget(parent) {
    MatchCase = addOption(QStringLiteral("MatchCase"), tr("Match &Case"),
                          tr("Match case (Alt+C): \u201COpen\u201D does not find \u201Copen\u201D"),
                          QKeySequence(QStringLiteral("Alt+C")));
    WholeWord = addOption(QStringLiteral("WholeWord"), tr("Whole &Word"),
                          tr("Match whole words (Alt+W): “file” does not find "
                             "“profile”"),
                          QKeySequence(QStringLiteral("Alt+W")));
    Regex = addOption(QStringLiteral("Regex"), tr("&Regular Expression"),
                      tr("Use a regular expression (Alt+R), in PCRE syntax"),
                      QKeySequence(QStringLiteral("Alt+R")));
    StartsWith = addOption(QStringLiteral("StartsWith"), tr("&Starts With"),
                           tr("Find strings that start with the term"), {});
    Exact = addOption(QStringLiteral("Exact"), tr("&Exact String"),
                      tr("Find strings that are the term and nothing more"), {});
    Similar = addOption(QStringLiteral("Similar"), tr("Si&milar Wordings"),
                        tr("Type a whole sentence: the strings most like it, listed by their "
                           "similarity score (70 % or more, at most 20 wordings)"),
                        {});
    KeysAndValues = addOption(QStringLiteral("KeysAndValues"), tr("In &Keys and Values"),
                              tr("Search keys and values"), {});
    KeysOnly =
        addOption(QStringLiteral("KeysOnly"), tr("In Keys &Only"), tr("Search keys only"), {});
    ValuesOnly = addOption(QStringLiteral("ValuesOnly"), tr("In &Values Only"),
                           tr("Search values only"), {});
    NotesOnly = addOption(QStringLiteral("NotesOnly"), tr("In &Notes Only"),
                          tr("Search the developers' notes on the strings only"), {});
    Everything = addOption(QStringLiteral("Everything"), tr("In Keys, Values &and Notes"),
                           tr("Search keys, values and the developers' notes"), {});
    Normalised =
        addOption(QStringLiteral("Normalised"), tr("&Overlook Mnemonics, Quotes and Spaces"),
                  tr("\u201CSave As\u2026\u201D is found by \u201Csave as...\u201D: "
                     "mnemonic markers, ellipses, typographic quotes and runs of spaces "
                     "are compared as their plain forms"),
                  {});
    mMatch = new QActionGroup(this);
    // At most one of these is checked, and a click on the checked one clears it: none checked
    // means a plain "contains" search, which has no action.
    mMatch->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {WholeWord, Regex, StartsWith, Exact, Similar})
        mMatch->addAction(a);
    // This group keeps Qt's default policy, under which the user can change the scope but not
    // clear it. It therefore needs one action checked from the start, done below.
    mScope = new QActionGroup(this);
    for (QAction* a : {KeysAndValues, KeysOnly, ValuesOnly, NotesOnly, Everything})
        mScope->addAction(a);
    KeysAndValues->setChecked(true);
    Normalised->setChecked(true);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("searchModeMenu"));
    menu->setToolTipsVisible(true);
    menu->addActions({StartsWith, Exact, Similar});
    menu->addSeparator();
    menu->addActions({KeysAndValues, KeysOnly, ValuesOnly, NotesOnly, Everything});
    menu->addSeparator();
    menu->addAction(Normalised);

    // The layout has to exist before the first addButton, which adds its button to layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    CaseButton = addButton(MatchCase, QStringLiteral("Aa"));
    // The button takes its font from the action: "ab" underlined, as editors draw it.
    QFont underlined = font();
    underlined.setUnderline(true);
    WholeWord->setFont(underlined);
    WordButton = addButton(WholeWord, QStringLiteral("ab"));
    RegexButton = addButton(Regex, QStringLiteral(".*"));
    MoreButton = new QToolButton(this);
    MoreButton->setObjectName(QStringLiteral("searchModeMore"));
    MoreButton->setText(QStringLiteral("\u22EF"));
    MoreButton->setToolTip(
        tr("More ways to match: starts with, exact, similar wordings, keys, values or notes "
           "only, normalised matching"));
    MoreButton->setAccessibleName(tr("Search options"));
    MoreButton->setMenu(menu);
    // The button has no action of its own, so a click opens the menu at once.
    MoreButton->setPopupMode(QToolButton::InstantPopup);
    MoreButton->setFocusPolicy(Qt::StrongFocus);
    MoreButton->setAutoRaise(true);
    row->addWidget(MoreButton);
    // Makes short labels at least as wide as they are high: a size hint of 18 by 24 gives a width
    // of 24.
    for (QToolButton* b : {CaseButton, WordButton, RegexButton})
        b->setFixedWidth(qMax(b->sizeHint().width(), b->sizeHint().height()));
}

// Every option is made here so that each one is checkable and reports the user's changes through
// Changed. An empty shortcut means none. The widget owns the action.
QAction* SearchModeButtons::addOption(const QString& name, const QString& caption,
                                      const QString& tip, const QKeySequence& shortcut) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setToolTip(tip);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // Anywhere in the window, as code editors do; the window adds the action to itself.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // triggered is sent only for the user's changes, not for SetOptions.
    connect(a, &QAction::triggered, this, [this] { emit Changed(); });
    return a;
}

QToolButton* SearchModeButtons::addButton(QAction* action, const QString& text) {
    auto* b = new QToolButton(this);
    // The button shows the action's icon text, which it takes again at every change of state.
    action->setIconText(text);
    // With the action as its default, the button toggles it and follows its state, also when the
    // shortcut or SetOptions changes it.
    b->setDefaultAction(action);
    b->setObjectName(action->objectName() + QStringLiteral("Button"));
    // A face such as ".*" tells a screen reader little, so the tooltip's sentence serves as the
    // name.
    b->setAccessibleName(action->toolTip());
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoRaise(true);
    layout()->addWidget(b);
    return b;
}

// With Similar checked no branch for the match mode applies and Mode stays at its default; callers
// have to look at Similar themselves.
SearchOptions SearchModeButtons::Options() const {
    SearchOptions options;
    options.CaseSensitive = MatchCase->isChecked();
    options.Normalised = Normalised->isChecked();
    // The group allows one checked action at most, so the order of these tests does not matter.
    if (WholeWord->isChecked())
        options.Mode = Match::WholeWord;
    else if (Regex->isChecked())
        options.Mode = Match::Regex;
    else if (StartsWith->isChecked())
        options.Mode = Match::StartsWith;
    else if (Exact->isChecked())
        options.Mode = Match::Exact;
    // KeysAndValues has no branch: that scope relies on being the default of SearchOptions.
    if (KeysOnly->isChecked())
        options.In = Scope::KeysOnly;
    else if (ValuesOnly->isChecked())
        options.In = Scope::ValuesOnly;
    else if (NotesOnly->isChecked())
        options.In = Scope::NotesOnly;
    else if (Everything->isChecked())
        options.In = Scope::All;
    return options;
}

// Emits no Changed, as setChecked does not trigger the actions.
void SearchModeButtons::SetOptions(const SearchOptions& options) {
    MatchCase->setChecked(options.CaseSensitive);
    Normalised->setChecked(options.Normalised);
    WholeWord->setChecked(options.Mode == Match::WholeWord);
    Regex->setChecked(options.Mode == Match::Regex);
    StartsWith->setChecked(options.Mode == Match::StartsWith);
    Exact->setChecked(options.Mode == Match::Exact);
    // The options cannot express a similar search, so a caller restoring one has to check Similar
    // after this call.
    Similar->setChecked(false);
    // Contains is the state in which nothing in the group is checked.
    if (options.Mode == Match::Contains && mMatch->checkedAction())
        mMatch->checkedAction()->setChecked(false);
    // Exactly one comparison holds for a scope that has an action, so one action ends up checked
    // whatever was checked before.
    KeysAndValues->setChecked(options.In == Scope::KeysAndValues);
    KeysOnly->setChecked(options.In == Scope::KeysOnly);
    ValuesOnly->setChecked(options.In == Scope::ValuesOnly);
    NotesOnly->setChecked(options.In == Scope::NotesOnly);
    Everything->setChecked(options.In == Scope::All);
}

}  // namespace verbarium::frontend
