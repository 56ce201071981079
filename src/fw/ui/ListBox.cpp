/*
 * Implements ListBox on a QTreeView over a flat table model. ListBoxModel holds the rows and cells
 * and tells the view about inserts, removals, resets and reorders. ListBoxView takes positions
 * from its header but hands every cell to ListBox::paintCell, including the filler rows below the
 * last one, and turns arrow, Home, End and page keys into selection changes. ListBox keeps the
 * columns, the selected row (mListIndex) and the last added row (mLastIndex). It filters mouse
 * events on the viewport and header so that it, not the view, handles every press, and it raises
 * its events through RaiseEvent, mostly inside Guarded.
 */
#include "fw/ui/ListBox.h"

#include "fw/core/Exceptions.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Color.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/Guard.h"
#include "fw/ui/RaiseEvent.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fw {

namespace {

// type, alignment and offset start at the ListBox defaults; kAlignDefault on a cell means the
// column's alignment and offset apply.
struct CellData {
    QString text;
    std::any tag;
    int type = ListBox::kTypeDefault;
    int alignment = ListBox::kAlignDefault;
    int offset = 0;
    bool checked = false;
};

// A row may hold fewer cells than there are columns; a read past its end falls back to kEmptyCell.
struct RowData {
    std::vector<CellData> cells;
    std::any tag;
};

const CellData kEmptyCell{};
// Pixels kept between a cell's edge and its check box or text.
const int kPadding = 2;

} // namespace

// The rows as Qt's views see them. The ListBox owns the data; the model
// only tells the view what changed.
class ListBoxModel final : public QAbstractTableModel {
public:
    explicit ListBoxModel(ListBox* owner) : mOwner(owner) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat: only the invisible root has rows or columns.
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : mOwner->ColumnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        if (role == Qt::DisplayRole)
            return cell(index.row(), index.column()).text;
        // Each row asks for the list's default row height and leaves its width to the header.
        if (role == Qt::SizeHintRole)
            return QSize(-1, mOwner->DefaultRowHeight());
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QVariant();
        if (role == Qt::DisplayRole)
            return mOwner->Heading(section);
        if (role == Qt::TextAlignmentRole) {
            int a = mOwner->ColumnAlignment(section);
            // The heading is aligned like its column, and decimal columns head to the right like
            // right-aligned ones.
            Qt::Alignment h = a == ListBox::kAlignCenter ? Qt::AlignHCenter
                              : (a == ListBox::kAlignRight || a == ListBox::kAlignDecimal)
                                  ? Qt::AlignRight
                                  : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        return QVariant();
    }

    const CellData& cell(int row, int column) const
    {
        const RowData& r = rows[size_t(row)];
        // A cell past the row's stored cells reads as the shared empty cell, so reading never
        // grows a row.
        return size_t(column) < r.cells.size() ? r.cells[size_t(column)] : kEmptyCell;
    }
    CellData& cellForWrite(int row, int column)
    {
        RowData& r = rows[size_t(row)];
        // Writing grows the row to reach the column; e.g. a row of 2 cells written at column 4
        // becomes 5 cells.
        if (size_t(column) >= r.cells.size())
            r.cells.resize(size_t(column) + 1);
        return r.cells[size_t(column)];
    }
    void cellChanged(int row, int column)
    {
        QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }

    void insert(int at, RowData row)
    {
        beginInsertRows(QModelIndex(), at, at);
        rows.insert(rows.begin() + at, std::move(row));
        endInsertRows();
    }
    void remove(int at)
    {
        beginRemoveRows(QModelIndex(), at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }
    void clear()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    void columnsChanged()
    {
        // The column count lives in the ListBox, so a change is reported as a full reset and the
        // view queries everything again.
        beginResetModel();
        endResetModel();
    }
    void headingsChanged(int first, int last) { emit headerDataChanged(Qt::Horizontal, first, last); }

    // order[newRow] = oldRow.
    void permute(const std::vector<int>& order)
    {
        emit layoutAboutToBeChanged();
        // newOf inverts order: order {2,0,1} puts old row 2 first, so newOf is {1,2,0}.
        std::vector<int> newOf(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            newOf[size_t(order[i])] = int(i);
        std::vector<RowData> sorted;
        sorted.reserve(rows.size());
        for (int old : order)
            sorted.push_back(std::move(rows[size_t(old)]));
        rows = std::move(sorted);
        // Persistent indexes held by the view are moved to their rows' new places between
        // layoutAboutToBeChanged and layoutChanged, as Qt's model contract requires.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& i : before)
            after << (i.isValid() ? index(newOf[size_t(i.row())], i.column()) : QModelIndex());
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }

    std::vector<RowData> rows;

private:
    ListBox* mOwner;
};

// The list's widget: a flat tree view whose rows are painted by the ListBox.
class ListBoxView final : public QTreeView {
public:
    ListBoxView(ListBox* owner, QWidget* parent) : QTreeView(parent), mOwner(owner)
    {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setIndentation(0);
        // Qt's own selection, editing, sorting and header clicks are turned off, because ListBox
        // paints the selected row from mListIndex and handles presses and keys itself.
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoScroll(false);
        setFocusPolicy(Qt::StrongFocus);
        setSortingEnabled(false);
        QHeaderView* h = header();
        h->setSectionsClickable(false);
        h->setSectionsMovable(false);
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(0);
        h->setHighlightSections(false);
        h->setSortIndicatorShown(false);
    }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override
    {
        const QHeaderView* h = header();
        // Each visible column's rect comes from its header section, so cells follow the header's
        // sizes and horizontal offset.
        for (int c = 0; c < mOwner->ColumnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            QRect r(h->sectionViewportPosition(c), option.rect.y(), h->sectionSize(c),
                    option.rect.height());
            mOwner->paintCell(*painter, index.row(), c, r);
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        QTreeView::paintEvent(event);
        // The rows below the last one get backgrounds too.
        const int count = mOwner->ListCount();
        const int rowHeight = std::max(1, mOwner->DefaultRowHeight());
        int y = 0;
        int row = 0;
        // With rows present, filling starts just below the last row and numbers the filler rows
        // from count on, so paintCell treats them as not real; with no rows it starts at the top
        // with row 0.
        if (count > 0) {
            QRect last = visualRect(model()->index(count - 1, 0));
            if (!last.isValid())
                return;
            y = last.bottom() + 1;
            row = count;
        }
        QPainter painter(viewport());
        const QHeaderView* h = header();
        // Filler rows use the default row height down to the viewport's bottom; e.g. rows ending
        // at 60 in a 100-pixel viewport with height 20 get fillers at 60 and 80.
        for (; y < viewport()->height(); y += rowHeight, ++row)
            for (int c = 0; c < mOwner->ColumnCount(); ++c)
                if (!h->isSectionHidden(c))
                    mOwner->paintCell(painter, row, c,
                                      QRect(h->sectionViewportPosition(c), y, h->sectionSize(c),
                                            rowHeight));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int count = mOwner->ListCount();
        // page is how many whole rows the viewport shows, at least 1; e.g. 95 pixels at 20 per row
        // gives 4.
        const int page = std::max(1, viewport()->height() / std::max(1, mOwner->DefaultRowHeight()));
        const int at = mOwner->ListIndex();
        int to = at;
        switch (event->key()) {
        case Qt::Key_Up:
            // With nothing selected (-1), Up goes to the last row, and Down goes to row 0.
            to = at < 0 ? count - 1 : at - 1;
            break;
        case Qt::Key_Down:
            to = at + 1;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = count - 1;
            break;
        case Qt::Key_PageUp:
            to = std::max(0, at - page);
            break;
        case Qt::Key_PageDown:
            to = at + page;
            break;
        default:
            // Return, Esc and the rest go on to the window.
            event->ignore();
            return;
        }
        if (count > 0) {
            // Clamping stops Down at the last row and Up at row 0; an empty list changes nothing,
            // but the key is still accepted.
            to = std::clamp(to, 0, count - 1);
            Guarded([&] { mOwner->selectByUser(to); });
        }
        event->accept();
    }

private:
    ListBox* mOwner;
};

ListBox::ListBox() : mModel(std::make_unique<ListBoxModel>(this)), mColumns(1)
{
    DeclareEvent("Change", Change);
    DeclareEvent("DoubleClick", DoubleClick);
    DeclareEvent("CellClick", CellClick);
    DeclareEvent("CellAction", CellAction);
    DeclareEvent("CellBackgroundPaint", CellBackgroundPaint);
    DeclareEvent("CellTextPaint", CellTextPaint);
    DeclareEvent("CompareRows", CompareRows);
}

ListBox::~ListBox()
{
    // The view and its helpers go first, while the model they watch still
    // lives: nothing of the view may hear of the model's end.
    if (QTreeView* v = View(); v && QCoreApplication::instance()) {
        // The filters that Attached installed through WatchWidget come off before deletion, so the
        // view's teardown sends no events into this object's eventFilter while it is being
        // destroyed.
        v->viewport()->removeEventFilter(this);
        v->header()->removeEventFilter(this);
        v->header()->viewport()->removeEventFilter(this);
        v->removeEventFilter(this);
        delete v;
    }
}

QWidget* ListBox::CreateWidget(QWidget* parent)
{
    auto* view = new ListBoxView(this, parent);
    // The view reads the model that this ListBox owns; the destructor deletes the view before the
    // model goes.
    view->setModel(mModel.get());
    return view;
}

void ListBox::Attached()
{
    QTreeView* v = View();
    // Presses land on the viewport and the header widgets, not on the view itself, so those are
    // the widgets filtered.
    WatchWidget(v->viewport());
    WatchWidget(v->header());
    WatchWidget(v->header()->viewport());
    // Header visibility and column widths set before the widget existed are applied now.
    applyHeader();
    applyColumnWidths();
}

QTreeView* ListBox::View() const
{
    return qobject_cast<QTreeView*>(Widget());
}

// --- Columns ------------------------------------------------------------

ListBox::Column& ListBox::column(int c)
{
    // Writing past the end grows mColumns, possibly beyond mColumnCount; only a negative index
    // throws.
    if (c < 0)
        throw OutOfBoundsException("list box column " + std::to_string(c));
    if (size_t(c) >= mColumns.size())
        mColumns.resize(size_t(c) + 1);
    return mColumns[size_t(c)];
}

const ListBox::Column& ListBox::column(int c) const
{
    // Reading an unknown column gives a default record instead of throwing or growing the list.
    static const Column none{};
    return c >= 0 && size_t(c) < mColumns.size() ? mColumns[size_t(c)] : none;
}

void ListBox::SetColumnCount(int count)
{
    // The list keeps at least one column. Column records are never shrunk, so a dropped column's
    // settings return if the count grows again.
    count = std::max(1, count);
    if (count == mColumnCount)
        return;
    mColumnCount = count;
    if (mColumns.size() < size_t(count))
        mColumns.resize(size_t(count));
    mModel->columnsChanged();
    applyHeader();
    applyColumnWidths();
}

void ListBox::SetColumnWidths(const QString& widths)
{
    mColumnWidths = widths;
    applyColumnWidths();
}

int ListBox::ColumnWidth(int c) const
{
    if (c < 0 || c >= mColumnCount || !View())
        return 0;
    return View()->header()->sectionSize(c);
}

void ListBox::applyColumnWidths()
{
    QTreeView* v = View();
    if (!v)
        return;
    const int available = std::max(0, v->viewport()->width());
    // Each comma-separated part is a fixed pixel width, a percentage of the viewport width, or a
    // weight ending in '*', and an empty or missing part counts as 1*. Fixed and percent widths
    // are taken first, then the weighted columns share what is left; e.g. width 300 and
    // "100,20%,*,2*" take 100 and 60, and the remaining 140 splits into 46.67 and 93.33.
    const QStringList parts = mColumnWidths.split(QLatin1Char(','));
    std::vector<double> widths(size_t(mColumnCount), 0.0);
    std::vector<double> weights(size_t(mColumnCount), 0.0);
    double used = 0, totalWeight = 0;
    for (int c = 0; c < mColumnCount; ++c) {
        QString p = c < parts.size() ? parts[c].trimmed() : QString();
        if (p.isEmpty())
            p = QStringLiteral("1*");
        if (p.endsWith(QLatin1Char('*'))) {
            QString n = p.chopped(1).trimmed();
            double w = n.isEmpty() ? 1.0 : Val(n);
            weights[size_t(c)] = std::max(0.0, w);
            totalWeight += weights[size_t(c)];
        } else if (p.endsWith(QLatin1Char('%'))) {
            widths[size_t(c)] = std::max(0.0, available * Val(p.chopped(1)) / 100.0);
            used += widths[size_t(c)];
        } else {
            widths[size_t(c)] = std::max(0.0, Val(p));
            used += widths[size_t(c)];
        }
    }
    // When fixed and percent widths already fill or exceed the viewport, the weighted columns get
    // nothing.
    const double left = std::max(0.0, available - used);
    if (totalWeight > 0)
        for (int c = 0; c < mColumnCount; ++c)
            if (weights[size_t(c)] > 0)
                widths[size_t(c)] = left * weights[size_t(c)] / totalWeight;
    // Whole pixels; what rounding loses goes to the widest flexible column.
    QHeaderView* h = v->header();
    int sum = 0;
    std::vector<int> px(static_cast<size_t>(mColumnCount));
    for (int c = 0; c < mColumnCount; ++c) {
        px[size_t(c)] = int(std::floor(widths[size_t(c)]));
        sum += px[size_t(c)];
    }
    // Flooring loses up to a pixel per column: 46.67 and 93.33 floor to 46 and 93, so the total is
    // 299 of 300. The first column with the largest weight takes the missing pixel.
    if (totalWeight > 0 && sum < int(std::lround(used + left))) {
        auto flex = std::max_element(weights.begin(), weights.end()) - weights.begin();
        px[size_t(flex)] += int(std::lround(used + left)) - sum;
    }
    for (int c = 0; c < mColumnCount; ++c)
        h->resizeSection(c, px[size_t(c)]);
}

int ListBox::ColumnAlignment(int c) const
{
    return column(c).alignment;
}

void ListBox::SetColumnAlignment(int c, int alignment)
{
    column(c).alignment = alignment;
    // The heading's alignment follows the column's, so the header is told, and the cells repaint.
    mModel->headingsChanged(c, c);
    Invalidate(false);
}

int ListBox::ColumnAlignmentOffset(int c) const
{
    return column(c).offset;
}

void ListBox::SetColumnAlignmentOffset(int c, int offset)
{
    column(c).offset = offset;
    Invalidate(false);
}

int ListBox::HeaderType(int c) const
{
    return column(c).headerType;
}

void ListBox::SetHeaderType(int c, int type)
{
    column(c).headerType = type;
}

int ListBox::ColumnSortDirection(int c) const
{
    return column(c).sortDirection;
}

void ListBox::SetColumnSortDirection(int c, int direction)
{
    // Any negative direction is stored as -1 and anything else as 1; Sort takes 1 as ascending.
    column(c).sortDirection = direction < 0 ? -1 : 1;
}

void ListBox::SetHasHeader(bool on)
{
    mHasHeader = on;
    // When layout text was loaded before the header was turned on, its first row becomes the
    // headings.
    if (on && mRowsFromLayout)
        takeHeadingsFromFirstRow();
    applyHeader();
}

void ListBox::takeHeadingsFromFirstRow()
{
    // The flag is cleared first, so the first row is taken as headings only once.
    mRowsFromLayout = false;
    if (mModel->rows.empty())
        return;
    const RowData& first = mModel->rows.front();
    for (size_t c = 0; c < first.cells.size(); ++c)
        column(int(c)).heading = first.cells[c].text;
    // Removing the heading row moves every other row up one, and mLastIndex follows them.
    mModel->remove(0);
    if (mLastIndex >= 0)
        --mLastIndex;
    mModel->headingsChanged(0, std::max(0, mColumnCount - 1));
}

QString ListBox::Heading(int c) const
{
    return column(c).heading;
}

void ListBox::SetHeading(int c, const QString& text)
{
    column(c).heading = text;
    mModel->headingsChanged(c, c);
}

void ListBox::applyHeader()
{
    if (QTreeView* v = View())
        v->setHeaderHidden(!mHasHeader);
}

int ListBox::HeaderHeight() const
{
    QTreeView* v = View();
    if (!v || !mHasHeader)
        return 0;
    // The viewport starts just below the header, so its top is the header's height within the
    // view.
    return v->viewport()->geometry().top();
}

void ListBox::SetDefaultRowHeight(int height)
{
    // Zero, negative or unchanged heights are ignored. A change lays out the rows again, so the
    // model's size hint takes effect.
    if (height <= 0 || height == mRowHeight)
        return;
    mRowHeight = height;
    if (QTreeView* v = View())
        v->doItemsLayout();
}

// --- Rows -----------------------------------------------------------------

void ListBox::checkRow(int row) const
{
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException("list box row " + std::to_string(row) + " of "
                                   + std::to_string(ListCount()));
}

void ListBox::checkCell(int row, int c) const
{
    checkRow(row);
    // Columns are checked against mColumnCount, not against a row's stored cells; a cell not yet
    // stored reads as empty.
    if (c < 0 || c >= mColumnCount)
        throw OutOfBoundsException("list box column " + std::to_string(c) + " of "
                                   + std::to_string(mColumnCount));
}

int ListBox::ListCount() const
{
    return int(mModel->rows.size());
}

void ListBox::AddRow(const QString& text)
{
    AddRow(QStringList{text});
}

void ListBox::AddRow(const QStringList& cells)
{
    RowData row;
    // A new row gets at least mColumnCount cells, and more if more texts are given; e.g. 3 columns
    // and 5 texts keep all 5.
    row.cells.resize(size_t(std::max<qsizetype>(mColumnCount, cells.size())));
    for (qsizetype i = 0; i < cells.size(); ++i)
        row.cells[size_t(i)].text = cells[i];
    mModel->insert(ListCount(), std::move(row));
    // mLastIndex tracks the row most recently added or inserted.
    mLastIndex = ListCount() - 1;
}

void ListBox::InsertRow(int row, const QString& text)
{
    // Inserting at ListCount appends the row; any position past that throws.
    if (row < 0 || row > ListCount())
        throw OutOfBoundsException("list box row " + std::to_string(row));
    RowData data;
    data.cells.resize(size_t(mColumnCount));
    // Only the first cell gets the text; the others stay empty.
    data.cells[0].text = text;
    mModel->insert(row, std::move(data));
    mLastIndex = row;
    // The selected row moves down with the rows below the new one.
    if (mListIndex >= row)
        ++mListIndex;
}

void ListBox::RemoveRow(int row)
{
    checkRow(row);
    mModel->remove(row);
    // mLastIndex and mListIndex move up with the rows after the removed one. Removing the selected
    // row clears the selection and raises Change.
    if (mLastIndex == row)
        mLastIndex = -1;
    else if (mLastIndex > row)
        --mLastIndex;
    if (mListIndex == row)
        changeSelection(-1);
    else if (mListIndex > row)
        --mListIndex;
}

void ListBox::DeleteAllRows()
{
    mModel->clear();
    mLastIndex = -1;
    mRowsFromLayout = false;
    // Change is raised only when a row had been selected.
    if (mListIndex != -1)
        changeSelection(-1);
}

QString ListBox::Cell(int row, int c) const
{
    checkCell(row, c);
    return mModel->cell(row, c).text;
}

void ListBox::SetCell(int row, int c, const QString& text)
{
    checkCell(row, c);
    mModel->cellForWrite(row, c).text = text;
    mModel->cellChanged(row, c);
}

const std::any& ListBox::CellTag(int row, int c) const
{
    checkCell(row, c);
    return mModel->cell(row, c).tag;
}

void ListBox::SetCellTag(int row, int c, std::any tag)
{
    checkCell(row, c);
    mModel->cellForWrite(row, c).tag = std::move(tag);
}

const std::any& ListBox::RowTag(int row) const
{
    checkRow(row);
    return mModel->rows[size_t(row)].tag;
}

void ListBox::SetRowTag(int row, std::any tag)
{
    checkRow(row);
    mModel->rows[size_t(row)].tag = std::move(tag);
}

int ListBox::CellType(int row, int c) const
{
    checkCell(row, c);
    return mModel->cell(row, c).type;
}

void ListBox::SetCellType(int row, int c, int type)
{
    checkCell(row, c);
    mModel->cellForWrite(row, c).type = type;
    mModel->cellChanged(row, c);
}

bool ListBox::CellCheck(int row, int c) const
{
    checkCell(row, c);
    return mModel->cell(row, c).checked;
}

void ListBox::SetCellCheck(int row, int c, bool checked)
{
    checkCell(row, c);
    mModel->cellForWrite(row, c).checked = checked;
    mModel->cellChanged(row, c);
}

int ListBox::CellAlignment(int row, int c) const
{
    checkCell(row, c);
    return mModel->cell(row, c).alignment;
}

void ListBox::SetCellAlignment(int row, int c, int alignment)
{
    checkCell(row, c);
    mModel->cellForWrite(row, c).alignment = alignment;
    mModel->cellChanged(row, c);
}

int ListBox::CellAlignmentOffset(int row, int c) const
{
    checkCell(row, c);
    return mModel->cell(row, c).offset;
}

void ListBox::SetCellAlignmentOffset(int row, int c, int offset)
{
    checkCell(row, c);
    mModel->cellForWrite(row, c).offset = offset;
    mModel->cellChanged(row, c);
}

// --- Selection --------------------------------------------------------------

void ListBox::SetListIndex(int row)
{
    // A row out of range is ignored without an error; -1 clears the selection.
    if (row < -1 || row >= ListCount())
        return;
    changeSelection(row);
}

void ListBox::selectByUser(int row)
{
    changeSelection(row);
}

void ListBox::changeSelection(int row)
{
    // The same row again causes no scroll, no repaint and no Change.
    if (row == mListIndex)
        return;
    mListIndex = row;
    if (QTreeView* v = View()) {
        // The view only scrolls and repaints; paintCell draws the highlight from mListIndex.
        if (row >= 0)
            v->scrollTo(mModel->index(row, 0));
        v->viewport()->update();
    }
    OnChange();
}

QString ListBox::SelectedRowValue() const
{
    // Gives the selected row's first-column text, or an empty string with nothing selected.
    return mListIndex >= 0 ? mModel->cell(mListIndex, 0).text : QString();
}

// --- Sorting ---------------------------------------------------------------

void ListBox::Sort()
{
    const int c = mSortedColumn;
    const int n = ListCount();
    // Sorting needs a valid sorted column and at least two rows.
    if (c < 0 || c >= mColumnCount || n < 2)
        return;
    const bool ascending = ColumnSortDirection(c) >= 0;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps equal rows in their order. A CompareRows handler may set result as
    // negative, zero or positive; otherwise the column texts are compared. Descending flips the
    // test, not the sequence, so ties stay in their order both ways.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int result = 0;
        if (!OnCompareRows(a, b, c, result))
            result = TextCompare(mModel->cell(a, c).text, mModel->cell(b, c).text);
        return ascending ? result < 0 : result > 0;
    });
    // newOf maps each old row to its new row, so the selection and the last-added index follow
    // their rows; e.g. order {2,0,1} turns a selected row 2 into row 0.
    std::vector<int> newOf(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        newOf[size_t(order[size_t(i)])] = i;
    mModel->permute(order);
    if (mListIndex >= 0)
        mListIndex = newOf[size_t(mListIndex)];
    if (mLastIndex >= 0)
        mLastIndex = newOf[size_t(mLastIndex)];
    if (QTreeView* v = View())
        v->viewport()->update();
}

// --- Scrolling and hit tests ---------------------------------------------------

int ListBox::ScrollPosition() const
{
    QTreeView* v = View();
    return v ? v->verticalScrollBar()->value() : 0;
}

void ListBox::SetScrollPosition(int row)
{
    // The view scrolls per item, so the scroll bar's value counts rows.
    if (QTreeView* v = View())
        v->verticalScrollBar()->setValue(row);
}

int ListBox::RowFromXY(int x, int y) const
{
    QTreeView* v = View();
    if (!v)
        return -1;
    // x and y are in the view's coordinates; points outside the viewport, such as on the header or
    // the frame, give -1.
    QPoint p = v->viewport()->mapFrom(v, QPoint(x, y));
    if (!v->viewport()->rect().contains(p))
        return -1;
    QModelIndex i = v->indexAt(p);
    return i.isValid() ? i.row() : -1;
}

int ListBox::ColumnFromXY(int x, int y) const
{
    QTreeView* v = View();
    if (!v)
        return -1;
    QPoint p = v->viewport()->mapFrom(v, QPoint(x, y));
    if (p.x() < 0 || p.x() >= v->viewport()->width())
        return -1;
    // Columns are found along the header, so the horizontal offset counts; a point past the last
    // column gives -1.
    int c = v->header()->logicalIndexAt(p.x());
    return c >= 0 && c < mColumnCount ? c : -1;
}

QRect ListBox::CellBounds(int row, int c) const
{
    QTreeView* v = View();
    if (!v)
        return QRect();
    QRect r = v->visualRect(mModel->index(row, 0));
    if (!r.isValid())
        return QRect();
    QHeaderView* h = v->header();
    // The row's y and height come from column 0's visual rect and the column from its header
    // section. The result is moved from viewport to view coordinates, and a row with no visual
    // rect gives an empty rect.
    QRect cell(h->sectionViewportPosition(c), r.y(), h->sectionSize(c), r.height());
    return cell.translated(v->viewport()->mapTo(v, QPoint(0, 0)));
}

// --- Painting ----------------------------------------------------------------

void ListBox::Invalidate(bool)
{
    // The argument is ignored, and mRepaintRequests counts requests. update only schedules a
    // repaint, while Refresh repaints at once.
    ++mRepaintRequests;
    if (QTreeView* v = View())
        v->viewport()->update();
}

void ListBox::Refresh(bool)
{
    ++mRepaintRequests;
    if (QTreeView* v = View())
        v->viewport()->repaint();
}

QImage ListBox::Render()
{
    QTreeView* v = View();
    if (!v)
        return QImage();
    v->ensurePolished();
    // Polishing and laying out first lets a list that was never shown render its rows.
    v->doItemsLayout();
    return v->grab().toImage();
}

QRect ListBox::checkBoxRect(const QRect& cell) const
{
    QStyleOptionButton opt;
    const QStyle* style = View() ? View()->style() : QApplication::style();
    int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt);
    int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt);
    // The box sits kPadding in from the cell's left edge, at the style's indicator size, centred
    // vertically.
    return QRect(cell.x() + kPadding, cell.y() + (cell.height() - h) / 2, w, h);
}

void ListBox::paintCell(QPainter& painter, int row, int c, const QRect& rect)
{
    // Filler rows past the end get only a background.
    const bool real = row >= 0 && row < ListCount();
    painter.save();
    // The painter is moved to the cell's corner and clipped to it, so Graphics and the handlers
    // draw in cell coordinates from 0,0.
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(0, 0, rect.width(), rect.height()));
    Graphics g(&painter, rect.width(), rect.height());
    Guarded([&] {
        const bool selected = real && row == mListIndex;
        const bool focused = HasFocus();
        if (!OnCellBackgroundPaint(g, row, c)) {
            // The default fill is the Base colour, the highlight when the row is selected and the
            // list has focus, and a fixed grey when it is selected without focus.
            Color fill = !selected ? Color::FromQColor(View()->palette().color(QPalette::Base))
                         : focused ? HighlightColor()
                                   : RGB(212, 212, 212);
            g.SetForeColor(fill);
            g.FillRect(0, 0, g.Width(), g.Height());
        }
        if (!real)
            return;
        const CellData& cell = mModel->cell(row, c);
        double x = kPadding;
        if (cell.type == kTypeCheckbox) {
            QRect box = checkBoxRect(QRect(0, 0, rect.width(), rect.height()));
            QStyleOptionButton opt;
            opt.rect = box;
            opt.state = QStyle::State_Enabled | (cell.checked ? QStyle::State_On : QStyle::State_Off);
            View()->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter, View());
            // The text starts after the check box plus twice the padding.
            x = box.right() + 1 + 2 * kPadding;
        }
        g.SetTextFont(TextFont());
        g.SetTextSize(TextSize());
        g.SetBold(Bold());
        g.SetItalic(Italic());
        g.SetUnderline(Underline());
        // Measured once per paint pass: a list paints many cells.
        if (!mCellMetrics || mCellFont != g.CurrentFont()) {
            // The metrics are rebuilt only when the font that Graphics resolved changes from the
            // cached one.
            mCellFont = g.CurrentFont();
            mCellMetrics = std::make_unique<QFontMetricsF>(mCellFont, painter.device());
        }
        const QFontMetricsF& fm = *mCellMetrics;
        auto width = [&](const QString& t) { return fm.horizontalAdvance(t); };
        // A cell with its own alignment also uses its own offset; otherwise both come from the
        // column.
        const int alignment = cell.alignment != kAlignDefault ? cell.alignment : ColumnAlignment(c);
        const int offset = cell.alignment != kAlignDefault ? cell.offset : ColumnAlignmentOffset(c);
        const double w = g.Width();
        qsizetype point = -1; // where the decimal-aligned text is split
        switch (alignment) {
        case kAlignCenter:
            x = (w - width(cell.text)) / 2 + offset;
            break;
        case kAlignRight:
            x = w - kPadding - width(cell.text) + offset;
            break;
        case kAlignDecimal: {
            // Numbers are written with "." whatever the locale.
            point = cell.text.indexOf(QLatin1Char('.'));
            // In a decimal cell, the text before the point ends at the cell's right edge plus
            // offset, and the point starts there. E.g. w 80, offset -20 and "12.5" end "12" at 60
            // and draw ".5" from 60; text without a point ends at 60 whole.
            x = std::round(w + offset - width(point < 0 ? cell.text : cell.text.left(point)));
            break;
        }
        default:
            x += offset;
            break;
        }
        // The baseline puts the font's line height in the middle of the cell, floored, and adds
        // the ascent.
        const double y = std::floor((g.Height() - fm.height()) / 2) + fm.ascent();
        const Color ink = selected && focused ? HighlightTextColor() : TextColor();
        g.SetForeColor(ink);
        // A CellTextPaint handler that returns true draws the text itself at the computed
        // position, in the ink already set.
        if (OnCellTextPaint(g, row, c, int(std::floor(x)), int(y)))
            return;
        // One line of text, drawn straight: cells hold no line breaks.
        painter.setFont(mCellFont);
        painter.setPen(ink.ToQColor());
        if (point < 0) {
            painter.drawText(QPointF(std::floor(x), y), cell.text);
        } else {
            // The point goes to its own pixel column, so that the points
            // of every row line up whatever the widths before them.
            painter.drawText(QPointF(x, y), cell.text.left(point));
            painter.drawText(QPointF(w + offset, y), cell.text.mid(point));
        }
    });
    painter.restore();
}

// --- Mouse ------------------------------------------------------------------

bool ListBox::eventFilter(QObject* watched, QEvent* event)
{
    QTreeView* v = View();
    QWidget* source = qobject_cast<QWidget*>(watched);
    // Only the viewport and the two header widgets are handled here, and everything else goes to
    // Control.
    if (!v || !source
        || (source != v->viewport() && source != v->header() && source != v->header()->viewport()))
        return Control::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The view never sees a press: the list does all of its handling.
        Guarded([&] {
            handlePress(source, static_cast<QMouseEvent*>(event),
                        event->type() == QEvent::MouseButtonDblClick);
        });
        // The press is consumed, so the tree view never starts its own selection or drag.
        return true;
    case QEvent::MouseMove: {
        // Without a drag in progress, moves over the viewport go to Control, and moves over the
        // header pass on.
        if (!mTracking)
            return source == v->viewport() ? Control::eventFilter(watched, event) : false;
        QPoint p = source->mapTo(v, static_cast<QMouseEvent*>(event)->position().toPoint());
        Guarded([&] { OnMouseDrag(p.x(), p.y()); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (mTracking) {
            // Tracking ends on any button's release, so MouseUp is reported once.
            mTracking = false;
            QPoint p = source->mapTo(v, static_cast<QMouseEvent*>(event)->position().toPoint());
            Guarded([&] { OnMouseUp(p.x(), p.y()); });
        }
        // The view never saw the press.
        return true;
    }
    case QEvent::Resize:
        // Percent and weighted widths depend on the viewport width, so each resize recomputes
        // them; the event still passes on.
        if (source == v->viewport())
            applyColumnWidths();
        return false;
    default:
        return Control::eventFilter(watched, event);
    }
}

void ListBox::handlePress(QWidget* source, QMouseEvent* event, bool doubleClick)
{
    QTreeView* v = View();
    const QPoint p = source->mapTo(v, event->position().toPoint());
    const Qt::MouseButton button = event->button();
    // NoteMouseDown sees every button, including those ignored below.
    NoteMouseDown(button, event->modifiers());
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // A MouseDown handler that returns true takes the press; a left press then sends moves and the
    // release to MouseDrag and MouseUp.
    if (OnMouseDown(p.x(), p.y())) {
        mTracking = button == Qt::LeftButton;
        return;
    }
    if (source != v->viewport())
        return; // the header: a press there never sorts
    const int row = RowFromXY(p.x(), p.y());
    const int c = ColumnFromXY(p.x(), p.y());
    // A left click below the rows clears the selection unless the list requires one.
    if (row < 0 && button == Qt::LeftButton && !mRequiresSelection) {
        selectByUser(-1);
        return;
    }
    if (row < 0 || c < 0)
        return;
    if (button == Qt::RightButton) {
        // The contextual menu that follows acts on the row under the mouse.
        selectByUser(row);
        return;
    }
    const QRect cell = CellBounds(row, c);
    // CellClick gets coordinates relative to the cell; returning true stops the default handling.
    if (OnCellClick(row, c, p.x() - cell.x(), p.y() - cell.y()))
        return;
    const CellData& data = mModel->cell(row, c);
    const bool wasChecked = data.checked;
    // The hit area is the check box grown by kPadding on each side. A hit toggles the check and
    // raises CellAction, and the selection stays as it was.
    if (data.type == kTypeCheckbox
        && checkBoxRect(QRect(0, 0, cell.width(), cell.height()))
               .adjusted(-kPadding, -kPadding, kPadding, kPadding)
               .contains(p - cell.topLeft())) {
        mModel->cellForWrite(row, c).checked = !wasChecked;
        mModel->cellChanged(row, c);
        OnCellAction(row, c);
        return;
    }
    // Ctrl- or Meta-click on the selected row deselects it unless a selection is required.
    if (row == mListIndex && !mRequiresSelection
        && event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        selectByUser(-1);
        return;
    }
    selectByUser(row);
    // The row is selected first, so DoubleClick handlers see it selected.
    if (doubleClick)
        OnDoubleClick();
    return;
}

// --- Layout -------------------------------------------------------------------

void ListBox::SetLayoutText(const QString& text)
{
    if (text.isEmpty())
        return;
    // With a header, the first line's tab-separated fields become the headings. Each remaining
    // line becomes a row split on tabs.
    QStringList lines = fw::SplitLines(text);
    if (mHasHeader && !lines.isEmpty()) {
        const QStringList headings = lines.takeFirst().split(QLatin1Char('\t'));
        for (qsizetype c = 0; c < headings.size(); ++c)
            column(int(c)).heading = headings[c];
        mModel->headingsChanged(0, std::max(0, mColumnCount - 1));
    } else {
        // A header asked for later takes its headings from the first line.
        mRowsFromLayout = ListCount() == 0;
    }
    for (const QString& line : lines)
        AddRow(line.split(QLatin1Char('\t')));
}

bool ListBox::ApplySetting(const QString& key, const QVariant& value)
{
    auto is = [&](const char* k) { return key == QLatin1String(k); };
    if (is("ColumnCount")) {
        SetColumnCount(value.toInt());
    } else if (is("ColumnWidths")) {
        SetColumnWidths(value.toString());
    } else if (is("HasHeader")) {
        SetHasHeader(value.toBool());
    } else if (is("HeadingIndex")) {
        SetSortedColumn(value.toInt());
    } else if (is("InitialValue")) {
        SetLayoutText(value.toString());
    } else if (is("Headings")) {
        const QStringList h = value.toString().split(QLatin1Char('\t'));
        for (qsizetype c = 0; c < h.size(); ++c)
            SetHeading(int(c), h[c]);
    } else if (is("RequiresSelection")) {
        SetRequiresSelection(value.toBool());
    } else if (is("DefaultRowHeight")) {
        SetDefaultRowHeight(value.toInt());
    } else if (is("HasBorder")) {
        // These three settings go straight to the view and are not stored in the ListBox.
        View()->setFrameShape(value.toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
    } else if (is("HasVerticalScrollbar")) {
        View()->setVerticalScrollBarPolicy(value.toBool() ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    } else if (is("HasHorizontalScrollbar")) {
        View()->setHorizontalScrollBarPolicy(value.toBool() ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    } else {
        // One row selected at a time, fixed columns, no dragging: the
        // only way this list works, so these settings change nothing.
        static const char* const fixed[] = {
            "RowSelectionType", "SelectionType", "AllowAutoHideScrollbars",
            "GridLinesHorizontalStyle", "GridLinesVerticalStyle", "AllowResizableColumns",
            "AllowRowDragging", "AllowRowReordering", "AllowExpandableRows",
            "DropIndicatorVisible", "ColumnsResizable", "EnableDrag", "EnableDragReorder",
            "Hierarchical", "RowHeight"};
        for (const char* k : fixed)
            if (is(k))
                return true;
        return Control::ApplySetting(key, value);
    }
    return true;
}

// --- Events -----------------------------------------------------------------------

void ListBox::OnChange()
{
    RaiseEvent(Change);
}

void ListBox::OnDoubleClick()
{
    RaiseEvent(DoubleClick);
}

bool ListBox::OnCellClick(int row, int c, int x, int y)
{
    // The handler's answer is returned: true means it handled the click.
    return RaiseEvent(CellClick, row, c, x, y);
}

void ListBox::OnCellAction(int row, int c)
{
    RaiseEvent(CellAction, row, c);
}

bool ListBox::OnCellBackgroundPaint(Graphics& g, int row, int c)
{
    return RaiseEvent(CellBackgroundPaint, g, row, c);
}

bool ListBox::OnCellTextPaint(Graphics& g, int row, int c, int x, int y)
{
    return RaiseEvent(CellTextPaint, g, row, c, x, y);
}

bool ListBox::OnCompareRows(int row1, int row2, int c, int& result)
{
    // result is passed by reference, so a handler can write the comparison into it.
    return RaiseEvent(CompareRows, row1, row2, c, result);
}

} // namespace fw
