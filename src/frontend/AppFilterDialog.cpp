/*
 * Lets the user edit the lists of shown and hidden applications as comma-separated text. Edit is
 * the entry point: it opens the dialog on a filter, and Filter turns the two fields back into
 * lists once the user accepts.
 */
#include "frontend/AppFilterDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frontend/Fonts.h"

namespace verbarium::frontend {

AppFilterDialog::AppFilterDialog(QWidget* parent, const AppFilter& filter) : QDialog(parent) {
    setObjectName(QStringLiteral("appFilterDialog"));
    setWindowTitle(tr("Filter Applications"));
    ShownEdit = new QLineEdit(QString::fromStdString(AppFilter::Joined(filter.Shown)), this);
    ShownEdit->setObjectName(QStringLiteral("appsShown"));
    ShownEdit->setPlaceholderText(tr("every application"));
    ShownEdit->setClearButtonEnabled(true);
    HiddenEdit = new QLineEdit(QString::fromStdString(AppFilter::Joined(filter.Hidden)), this);
    HiddenEdit->setObjectName(QStringLiteral("appsHidden"));
    HiddenEdit->setPlaceholderText(tr("none, or e.g. coreutils, *Tests*"));
    HiddenEdit->setClearButtonEnabled(true);
    // The clear buttons the fields draw, named for a screen reader.
    for (QToolButton* clear : ShownEdit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the applications shown"));
    // The line edit creates its clear button as a child tool button when setClearButtonEnabled
    // turns it on, so these loops have to come after those calls.
    for (QToolButton* clear : HiddenEdit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the applications hidden"));
    auto* help = new QLabel(
        tr("Names as the Application column shows them, separated by commas. * stands for any "
           "text and ? for one character; letter case does not count. Hidden applications are "
           "left out of the strings found and of the translations."),
        this);
    help->setWordWrap(true);
    help->setFont(SmallFont(help->font()));

    auto* form = new QFormLayout;
    form->addRow(tr("&Show only:"), ShownEdit);
    form->addRow(tr("&Hide:"), HiddenEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The reset role neither accepts nor rejects, so the dialog stays open with both fields empty,
    // and the change counts only after OK.
    QPushButton* clear = buttons->addButton(tr("Show &All"), QDialogButtonBox::ResetRole);
    connect(clear, &QPushButton::clicked, this, [this] {
        ShownEdit->clear();
        HiddenEdit->clear();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(help);
    column->addWidget(buttons);
    setMinimumWidth(360);
    // The height comes from the size hint, so this has to follow the filling of the layout.
    resize(460, sizeHint().height());
}

// Builds a new filter from the current texts on each call, so it can be read after the dialog has
// closed but not after it is destroyed.
AppFilter AppFilterDialog::Filter() const {
    AppFilter filter;
    filter.Shown = AppFilter::Split(ShownEdit->text().toStdString());
    filter.Hidden = AppFilter::Split(HiddenEdit->text().toStdString());
    return filter;
}

// Blocks until the dialog closes. Returns true only after OK, even if nothing was changed; on
// Cancel the caller's filter is left untouched, as the fields work on copies of its lists.
bool AppFilterDialog::Edit(QWidget* parent, AppFilter& filter) {
    AppFilterDialog dialog(parent, filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    filter = dialog.Filter();
    return true;
}

}  // namespace verbarium::frontend
