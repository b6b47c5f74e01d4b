#pragma once

#include <QAction>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QSplitter>
#include <QStringList>

#include "frontend/TransListbox.h"

namespace verbarium::frontend {

// The window's lists, the found strings above the translations of the one selected and the
// wordings similar to it, in a splitter whose sizes are remembered, and the hint under them.
class ResultLists : public QObject {
    Q_OBJECT
  public:
    // Where the found strings show the language, the key and the value.
    static constexpr int kFindLang = 0;
    static constexpr int kFindKey = 3;
    static constexpr int kFindValue = 4;
    // The column of notes, hidden unless asked for.
    static constexpr int kFindNote = 5;
    // The column of similarity scores, shown while the rows are the similar wordings of a
    // sentence (shown first).
    static constexpr int kFindScore = 6;
    // The first of the columns of translations shown beside the value (ResultsModel::kTargets).
    static constexpr int kFindTarget = 7;
    // The similar wordings' columns: score, the wording (its differing words marked), language,
    // value, number of applications, applications.
    static constexpr int kSimilarSource = 1;

    explicit ResultLists(QObject* parent);

    TransListbox* FindList;
    TransListbox* TransList;
    // The wordings most like the selected string's, each with its translations.
    TransListbox* SimilarList;
    // The similar wordings' heading and list.
    QWidget* SimilarSection;
    QSplitter* Splitter;
    QLabel* Hint;

    // The translations' columns: grouped identical translations, or one row per application
    // (with the key when similar keys are included).
    void SetTranslationColumns(bool grouped, bool similar);

    // Shows or hides the found strings' Score column.
    void ShowScores(bool shown);

    // Shows a translation column beside the value for each heading (at most
    // ResultsModel::kTargets), hides the others; with some, the columns share the width anew.
    void ShowTargets(const QStringList& headings);

    // Shows or hides the found strings' Note column.
    void ShowNotes(bool shown);
    // Makes toggle (checkable) show and hide the Note column, from the headings' context menu
    // too, and remember its state in the preferences; takes the state remembered.
    void BindNotesToggle(QAction* toggle);

    // The sizes of the lists, in the preferences.
    void SaveSizes() const;
    // Takes the sizes remembered; given before the window shows (visible false), they wait for
    // ShowPendingSizes.
    void RestoreSizes(bool visible);
    void ShowPendingSizes();

  private:
    QList<int> mPendingSizes;
};

}  // namespace verbarium::frontend
