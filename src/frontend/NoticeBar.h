#pragma once

#include <functional>

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

namespace verbarium::frontend {

// One line of a notice's details: a file that an import could not read, and why.
struct NoticeDetail {
    QString Bundle;
    // The file, relative to the bundle where it lies inside it.
    QString File;
    // "line:column" where the reader stopped, or "".
    QString Position;
    QString Reason;

    // "Bundle — File:line:column: Reason", the line as a log or a test reads it.
    QString Text() const;
};

// A strip of dismissible notices at the top of the window: import errors and what an import
// skipped. Nothing here blocks; each notice stays until its close button is pressed or the notices
// of its key are removed, and a notice with details shows them one click away.
class NoticeBar : public QFrame {
    Q_OBJECT
  public:
    explicit NoticeBar(QWidget* parent = nullptr);

    // Adds a notice with a summary (plain text, wrapped) and optional details. With an action, a
    // button captioned actionText runs it and dismisses the notice. key: what the notice is about
    // (the path of the item imported), for RemoveNotices.
    void AddNotice(const QString& summary, const QList<NoticeDetail>& details = {},
                   const QString& actionText = {}, std::function<void()> action = {},
                   const QString& key = {});
    // Removes the notices added with key.
    void RemoveNotices(const QString& key);
    // The summaries of the notices shown, oldest first.
    QStringList Notices() const;
    void ClearNotices();
    // The Import Details window: summary above the list of details, one file a row.
    static void ShowDetails(QWidget* parent, const QString& summary,
                            const QList<NoticeDetail>& details);

  signals:
    // The details' lines (NoticeDetail::Text) when their list is asked for.
    void DetailsRequested(const QString& summary, const QStringList& details);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void removeRow(QWidget* row);

    QVBoxLayout* mList;
};

}  // namespace verbarium::frontend
