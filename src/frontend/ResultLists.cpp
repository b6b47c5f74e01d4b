#include "frontend/ResultLists.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/App.h"
#include "frontend/Fonts.h"
#include "persistence/SmartPreferences.h"

namespace verbarium::frontend {

namespace {

constexpr const char* kSplitterSizes = "Window splitter";
constexpr const char* kShowNotes = "Show notes";

}  // namespace

ResultLists::ResultLists(QObject* parent) : QObject(parent) {
    FindList = new TransListbox(
        {tr("Lang"), tr("Application"), tr("Context"), tr("Key"), tr("Value"), tr("Note"),
         tr("Score"), QString(), QString(), QString()},
        {0, 4, 1, 2, 3, 6, ResultsModel::kExtraElement, ResultsModel::kTargetElement,
         ResultsModel::kTargetElement + 1, ResultsModel::kTargetElement + 2});
    FindList->setObjectName(QStringLiteral("findList"));
    FindList->setAccessibleName(tr("Strings found"));
    // Copy takes the value, which the Note column follows.
    FindList->SetValueColumn(kFindValue);
    FindList->SetColumnWidths(QStringLiteral("46,18%,18%,24%"));
    // One language is searched at a time; the column shows only when the rows hold several.
    FindList->setColumnHidden(kFindLang, true);
    // Most strings have no note: the column is there when asked for (View menu, headings).
    FindList->setColumnHidden(kFindNote, true);
    // Scores belong to the similar wordings of a sentence, and lead the row when shown.
    FindList->horizontalHeader()->moveSection(kFindScore, 0);
    FindList->setColumnHidden(kFindScore, true);
    // The translations beside the value, when asked for.
    for (int t = 0; t < ResultsModel::kTargets; ++t) {
        FindList->horizontalHeader()->moveSection(
            FindList->horizontalHeader()->visualIndex(kFindTarget + t),
            FindList->horizontalHeader()->visualIndex(kFindValue) + 1 + t);
        FindList->setColumnHidden(kFindTarget + t, true);
    }
    TransList = new TransListbox({}, {}, nullptr, 0);
    TransList->setObjectName(QStringLiteral("transList"));
    TransList->setAccessibleName(tr("Translations of the selected string"));
    SimilarList = new TransListbox({tr("Score"), tr("Similar Wording"), tr("Lang"), tr("Value"),
                                    tr("Apps"), tr("Applications")},
                                   {0, 1, 2, 3, 4, 5}, nullptr, 2);
    SimilarList->setObjectName(QStringLiteral("similarList"));
    SimilarList->setAccessibleName(tr("Similar wordings and their translations"));
    SimilarList->SetValueColumn(3);
    SimilarList->SetColumnWidths(QStringLiteral("84,30%,110,30%,40"));
    SimilarSection = new QWidget;
    auto* similarColumn = new QVBoxLayout(SimilarSection);
    similarColumn->setContentsMargins(0, 4, 0, 0);
    similarColumn->setSpacing(2);
    auto* similarHeading = new QLabel(tr("Similar wordings"));
    similarHeading->setObjectName(QStringLiteral("similarHeading"));
    similarHeading->setFont(SmallFont(similarHeading->font()));
    similarHeading->setBuddy(SimilarList);
    similarColumn->addWidget(similarHeading);
    similarColumn->addWidget(SimilarList, 1);
    Hint = new QLabel(
        tr("Hint: You may also drag more apps or bundles into this window to include their "
           "translations."));
    Hint->setObjectName(QStringLiteral("Label1"));
    Hint->setFont(SmallFont(Hint->font()));
    Hint->setTextInteractionFlags(Qt::NoTextInteraction);
    Hint->setWordWrap(true);

    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(FindList);
    Splitter->addWidget(TransList);
    Splitter->addWidget(SimilarSection);
    Splitter->setStretchFactor(0, 184);
    Splitter->setStretchFactor(1, 254);
    Splitter->setStretchFactor(2, 120);
    FindList->setMinimumHeight(60);
    TransList->setMinimumHeight(60);
    SimilarList->setMinimumHeight(40);
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { SaveSizes(); });
}

// Grouped rows are (language, value, number of applications, applications); plain ones are the
// registry's (language, context, key, value, application, file, note), with the key shown when
// similar keys bring several.
void ResultLists::SetTranslationColumns(bool grouped, bool similar) {
    TransListbox* list = TransList;
    if (grouped) {
        list->Model()->SetColumns({QObject::tr("Lang"), QObject::tr("Value"), QObject::tr("Apps"),
                                   QObject::tr("Applications")},
                                  {0, 1, 2, 3}, 0);
        list->SetValueColumn(1);
        list->SetColumnWidths(QStringLiteral("140,45%,44"));
    } else if (similar) {
        list->Model()->SetColumns({QObject::tr("Lang"), QObject::tr("Application"),
                                   QObject::tr("Key"), QObject::tr("Value")},
                                  {0, 4, 2, 3}, 0);
        list->SetValueColumn(3);
        list->SetColumnWidths(QStringLiteral("140,20%,20%"));
    } else {
        list->Model()->SetColumns(
            {QObject::tr("Lang"), QObject::tr("Application"), QObject::tr("Value")}, {0, 4, 3}, 0);
        list->SetValueColumn(2);
        list->SetColumnWidths(QStringLiteral("140,20%"));
    }
}

void ResultLists::ShowScores(bool shown) {
    FindList->setColumnHidden(kFindScore, !shown);
}

void ResultLists::ShowTargets(const QStringList& headings) {
    for (int t = 0; t < ResultsModel::kTargets; ++t) {
        const bool shown = t < headings.size();
        FindList->Model()->SetHeading(kFindTarget + t, shown ? headings[t] : QString());
        FindList->setColumnHidden(kFindTarget + t, !shown);
    }
    const int count =
        static_cast<int>(std::min<qsizetype>(headings.size(), ResultsModel::kTargets));
    // Without them the widths stay as they are (the window gives back the ones remembered).
    if (count == 0)
        return;
    // The value and the translations share what the other columns leave.
    const double share = 52.0 / (count + 1);
    QStringList widths{QStringLiteral("46"),
                       QStringLiteral("14%"),
                       QStringLiteral("12%"),
                       QStringLiteral("16%"),
                       QString::number(share, 'f', 1) + QLatin1Char('%'),
                       QStringLiteral("20%"),
                       QStringLiteral("84")};
    for (int t = 0; t < count - 1; ++t)
        widths << QString::number(share, 'f', 1) + QLatin1Char('%');
    FindList->SetColumnWidths(widths.join(QLatin1Char(',')));
}

void ResultLists::ShowNotes(bool shown) {
    FindList->setColumnHidden(kFindNote, !shown);
}

void ResultLists::BindNotesToggle(QAction* toggle) {
    toggle->setChecked(App::Flag(kShowNotes, false));
    ShowNotes(toggle->isChecked());
    connect(toggle, &QAction::toggled, this, [this](bool checked) {
        ShowNotes(checked);
        App::Prefs().SetValue(kShowNotes, checked);
    });
    QHeaderView* header = FindList->horizontalHeader();
    header->addAction(toggle);
    header->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ResultLists::SaveSizes() const {
    const QList<int> sizes = Splitter->sizes();
    std::vector<Value> items;
    for (int size : sizes)
        items.emplace_back(size);
    App::Prefs().SetValue(kSplitterSizes, MakeArray(std::move(items), Value::Kind::Int32));
}

void ResultLists::RestoreSizes(bool visible) {
    const auto stored = App::Prefs().ValueAsArray(kSplitterSizes);
    // Two sizes were kept before the similar wordings had a list of their own: it then takes a
    // share of the translations' room.
    if (!stored || (stored->Items.size() != 2 && stored->Items.size() != 3))
        return;
    QList<int> sizes;
    for (const Value& v : stored->Items) {
        const std::int64_t size = v.Int64Value();
        // A size of its own making, or of a damaged file: the lists then share the space as at
        // first launch.
        if (size <= 0 || size > 100000)
            return;
        sizes << static_cast<int>(size);
    }
    if (sizes.size() == 2) {
        const int similar = sizes[1] / 3;
        sizes[1] -= similar;
        sizes << std::max(similar, 40);
    }
    // Sizes given before the window is laid out would be stretched to the lists' first sizes.
    if (visible)
        Splitter->setSizes(sizes);
    else
        mPendingSizes = sizes;
}

void ResultLists::ShowPendingSizes() {
    if (!mPendingSizes.isEmpty()) {
        Splitter->setSizes(mPendingSizes);
        mPendingSizes.clear();
    }
}

}  // namespace verbarium::frontend
