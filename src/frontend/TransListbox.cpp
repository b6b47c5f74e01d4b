#include "frontend/TransListbox.h"

#include "frontend/Fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace verbarium::frontend {

namespace {

// Draws cells without a focus ring around the current cell: the selected row is highlight enough.
class NoFocusRingDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

}  // namespace

TransListbox::TransListbox(QStringList headings, std::vector<int> elements, QWidget* parent)
    : QTableView(parent), mModel(new ResultsModel(std::move(headings), std::move(elements), this)) {
    setModel(mModel);
    setItemDelegate(new NoFocusRingDelegate(this));
    setFont(SmallFont(font()));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideRight);
    setDragEnabled(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Fixed row heights let the view lay out any number of rows without measuring each one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void TransListbox::SetColumnWidths(const QString& widths) {
    mColumnWidths = widths;
    applyColumnWidths();
}

void TransListbox::applyColumnWidths() {
    const QStringList parts = mColumnWidths.split(QLatin1Char(','));
    const int total = viewport()->width();
    int used = 0;
    int columns = mModel->columnCount();
    for (int i = 0; i < columns - 1; ++i) {
        const QString part = i < parts.size() ? parts[i].trimmed() : QString();
        int w;
        if (part.endsWith(QLatin1Char('%'))) {
            w = static_cast<int>(total * part.chopped(1).toDouble() / 100.0);
        } else if (!part.isEmpty()) {
            w = part.toInt();
        } else {
            w = qMax(40, (total - used) / (columns - i));
        }
        setColumnWidth(i, w);
        used += w;
    }
}

void TransListbox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void TransListbox::keyPressEvent(QKeyEvent* event) {
    // The view's own Copy would take the current cell's shown text; Copy here means the row's
    // value.
    if (event == QKeySequence::Copy) {
        _EditCopy_Action();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int TransListbox::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool TransListbox::_EditCopy_Action() {
    const int row = SelectedRow();
    if (row >= 0) {
        QApplication::clipboard()->setText(mModel->CellText(row, mModel->columnCount() - 1));
    }
    return true;
}

}  // namespace verbarium::frontend
