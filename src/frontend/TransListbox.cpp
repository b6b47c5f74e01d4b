#include "frontend/TransListbox.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "frontend/Fonts.h"

namespace verbarium::frontend {

namespace {

// Sorts as people read: letter case ignored, "10" after "9". The texts of the sorted column are
// fetched once per sort, not once per comparison: the rows of a search are read from the
// catalogue, and sorting tens of thousands of them compares each a dozen times and more.
class ReadingOrder : public QSortFilterProxyModel {
  public:
    explicit ReadingOrder(QObject* parent)
        : QSortFilterProxyModel(parent), mCollator(readingLocale()) {
        mCollator.setCaseSensitivity(Qt::CaseInsensitive);
        mCollator.setNumericMode(true);
    }

    void setSourceModel(QAbstractItemModel* model) override {
        QSortFilterProxyModel::setSourceModel(model);
        auto forget = [this] { mColumn = -1; };
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
    }

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const int column = left.column();
        if (column != mColumn) {
            const QAbstractItemModel* model = sourceModel();
            mTexts.clear();
            mTexts.reserve(model->rowCount());
            mLast.clear();
            mLast.reserve(model->rowCount());
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex at = model->index(r, column);
                mTexts.push_back(at.data().toString());
                mLast.push_back(at.data(ResultsModel::kSortLastRole).toBool());
            }
            mColumn = column;
        }
        // A missing translation sorts after the others, whichever way.
        if (mLast[left.row()] != mLast[right.row()])
            return (sortOrder() == Qt::AscendingOrder) == mLast[right.row()];
        return mCollator.compare(mTexts[left.row()], mTexts[right.row()]) < 0;
    }

  private:
    // The user's locale, or English where the user's is the C locale, whose collation knows no
    // numbers ("Tool 10" would come before "Tool 2").
    static QLocale readingLocale() {
        const QLocale user;
        return user.language() == QLocale::C ? QLocale(QLocale::English) : user;
    }

    QCollator mCollator;
    // The shown texts of column mColumn (-1: none held), by source row.
    mutable int mColumn = -1;
    mutable QList<QString> mTexts;
    mutable QList<bool> mLast;
};

// Draws a cell's text with every match of the search marked, and no focus ring around one cell (the
// list draws its own focus frame). Matches are found only for the cells painted.
class MatchDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::shared_ptr<const MatchHighlight> Highlight;
    QSet<int> Columns;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.state &= ~QStyle::State_HasFocus;
        const QList<MatchHighlight::Range> matches = shownMatches(index);
        if (matches.isEmpty()) {
            QStyledItemDelegate::paint(painter, opt, index);
            return;
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                              .adjusted(margin, 0, -margin, 0);
        // A text too long for its cell is cut so that the first match stays in view.
        const MatchHighlight::Fitted shown =
            MatchHighlight::Fit(text, matches, opt.fontMetrics, box.width());
        // A tint keeps every character's width, so the marked text fits where the plain one did.
        QTextCharFormat mark;
        mark.setBackground(QColor(255, 196, 0, 110));
        QList<QTextLayout::FormatRange> ranges;
        for (const MatchHighlight::Range& m : shown.Marks)
            ranges.append({m.Start, m.Length, mark});
        QTextLayout layout(shown.Text, opt.font);
        layout.setFormats(ranges);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(box.width());
        layout.endLayout();
        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->setClipRect(box);
        painter->setPen(
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(painter, QPointF(box.left(), box.top() + (box.height() - line.height()) / 2.0));
        painter->restore();
    }

  private:
    // The matches in the cell's text as shown: found in the text as held, which the search saw,
    // and moved past the marks that stand for its line ends.
    QList<MatchHighlight::Range> shownMatches(const QModelIndex& index) const {
        // The model's own marks (the words that differ from a similar text) go first; else the
        // matches of the search.
        const QVariant own = index.data(ResultsModel::kMarksRole);
        if (!own.isValid() && !(Highlight && Columns.contains(index.column())))
            return {};
        const QString held = index.data(ResultsModel::kCellTextRole).toString();
        QList<MatchHighlight::Range> matches;
        if (own.isValid()) {
            for (const QVariant& m : own.toList()) {
                const QPoint p = m.toPoint();
                if (p.x() >= 0 && p.y() > 0 && p.x() + p.y() <= held.size())
                    matches.append({p.x(), p.y()});
            }
        } else {
            matches = Highlight->Ranges(held);
        }
        if (matches.isEmpty() ||
            (!held.contains(QLatin1Char('\n')) && !held.contains(QLatin1Char('\r'))))
            return matches;
        QList<int> positions;
        ResultsModel::OnOneLine(held, &positions);
        for (MatchHighlight::Range& m : matches) {
            const int start = positions[m.Start];
            m.Length = positions[m.Start + m.Length] - start;
            m.Start = start;
        }
        return matches;
    }
};

}  // namespace

TransListbox::TransListbox(QStringList headings, std::vector<int> elements, QWidget* parent,
                           int languageColumn)
    : QTableView(parent),
      mModel(new ResultsModel(std::move(headings), std::move(elements), this, languageColumn)),
      mSorted(new ReadingOrder(this)) {
    mSorted->setSourceModel(mModel);
    setModel(mSorted);
    setItemDelegate(new MatchDelegate(this));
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
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // No column is sorted at first: rows stay in the order they came in until a heading is
    // clicked, and a third click on it brings that order back.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true);
    setSortingEnabled(true);
}

void TransListbox::SetColumnWidths(const QString& widths) {
    mColumnWidths = widths;
    applyColumnWidths();
}

void TransListbox::applyColumnWidths() {
    const QStringList parts = mColumnWidths.split(QLatin1Char(','));
    const int total = viewport()->width();
    const int columns = mModel->columnCount();
    QList<int> widths;
    int used = 0;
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
        widths << w;
        // A hidden column keeps its width for when it shows, and takes no room now.
        if (!isColumnHidden(i))
            used += w;
    }
    // In a narrow list the columns of fixed width shrink with the others, so that the last one
    // keeps some room and nothing is cut at the edge.
    const int lastRoom = qMin(80, total / 4);
    const double scale =
        used > total - lastRoom && used > 0 ? double(total - lastRoom) / used : 1.0;
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, qMax(24, static_cast<int>(widths[i] * scale)));
}

void TransListbox::SetHighlight(std::shared_ptr<const MatchHighlight> highlight,
                                QSet<int> columns) {
    auto* delegate = static_cast<MatchDelegate*>(itemDelegate());
    delegate->Highlight = std::move(highlight);
    delegate->Columns = std::move(columns);
    viewport()->update();
}

void TransListbox::SetPlaceholder(const QString& text) {
    mPlaceholder = text;
    // Drawn only, so said to a screen reader as the list's description.
    setAccessibleDescription(text);
    viewport()->update();
}

void TransListbox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void TransListbox::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    if (mModel->rowCount() == 0 && !mPlaceholder.isEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(16, 8, -16, -8),
                         Qt::AlignCenter | Qt::TextWordWrap, mPlaceholder);
    }
    // The lists draw no focus ring around a cell; this frame shows which list the keys go to.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

void TransListbox::keyPressEvent(QKeyEvent* event) {
    // The view's own Copy would take the current cell's shown text; Copy here means the row's
    // value.
    if (event == QKeySequence::Copy) {
        EditCopy_Action();
        event->accept();
        return;
    }
    // With nothing selected, the first key that moves selects where the list starts (or ends),
    // instead of moving on from a current row the user never chose.
    if (event->modifiers() == Qt::NoModifier && !selectionModel()->hasSelection() &&
        model()->rowCount() > 0) {
        int row = -1;
        switch (event->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_Home:
            case Qt::Key_PageDown:
            case Qt::Key_PageUp:
                row = 0;
                break;
            case Qt::Key_End:
                row = model()->rowCount() - 1;
                break;
            default:
                break;
        }
        if (row >= 0) {
            SelectShownRow(row);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TransListbox::SelectShownRow(int row) {
    const QModelIndex at = model()->index(row, 0);
    if (!at.isValid())
        return;
    selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

void TransListbox::SelectModelRow(int row) {
    const QModelIndex at = mSorted->mapFromSource(mModel->index(row, 0));
    if (at.isValid())
        SelectShownRow(at.row());
}

int TransListbox::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : mSorted->mapToSource(rows.first()).row();
}

bool TransListbox::EditCopy_Action() {
    const int row = SelectedRow();
    if (row >= 0) {
        const int column = mValueColumn >= 0 ? mValueColumn : mModel->columnCount() - 1;
        QApplication::clipboard()->setText(mModel->CellText(row, column));
    }
    return true;
}

std::vector<int> TransListbox::ShownOrder() const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(mSorted->rowCount()));
    for (int r = 0; r < mSorted->rowCount(); ++r)
        rows.push_back(mSorted->mapToSource(mSorted->index(r, 0)).row());
    return rows;
}

QString TransListbox::AllText() const {
    QList<int> shown;
    for (int c = 0; c < mModel->columnCount(); ++c) {
        if (!isColumnHidden(c))
            shown << c;
    }
    auto cell = [](QString text) { return text.replace(QLatin1Char('\t'), QLatin1Char(' ')); };
    QStringList lines;
    QStringList cells;
    for (int c : shown)
        cells << mModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << cells.join(QLatin1Char('\t'));
    for (const int row : ShownOrder()) {
        cells.clear();
        for (int c : shown)
            cells << cell(mModel->ShownText(row, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace verbarium::frontend
