#pragma once

#include <functional>

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

namespace verbarium::frontend {

// A strip of dismissible notices at the top of the window: import errors and what an import
// skipped. Nothing here blocks; each notice stays until its close button is pressed, and a notice
// with details shows them one click away.
class NoticeBar : public QFrame {
    Q_OBJECT
  public:
    explicit NoticeBar(QWidget* parent = nullptr);

    // Adds a notice with a one-line summary (plain text) and optional details (one item per line).
    // With an action, a button captioned actionText runs it and dismisses the notice.
    void AddNotice(const QString& summary, const QStringList& details = {},
                   const QString& actionText = {}, std::function<void()> action = {});
    // The summaries of the notices shown, oldest first.
    QStringList Notices() const;
    void ClearNotices();

  signals:
    void DetailsRequested(const QString& summary, const QStringList& details);

  private:
    QVBoxLayout* mList;
};

}  // namespace verbarium::frontend
