#pragma once

#include "fw/ui/Control.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;
class QTreeView;

namespace fw {

class Graphics;
class ListBoxModel;
class ListBoxView;

// A list of rows with one or more columns, on Qt's model/view classes: the
// rows are plain data and only the visible ones are painted.
//
// - Rows and columns count from 0. ListIndex is the selected row, -1 for
//   none. Setting it from code raises Change like a user's click; setting
//   the same row, or a row outside 0 .. ListCount - 1, does nothing.
//   Removing the selected row (RemoveRow, DeleteAllRows) leaves no row
//   selected and raises Change.
// - Each cell has a text, a tag, a type (a check-box cell shows a box in
//   front of its text) and a check state; each row has a tag. Tags hold any
//   value (std::any). Cell accessors throw fw::OutOfBoundsException for a
//   row or column outside the list.
// - Mouse positions (MouseDown, ConstructContextualMenu) are in the
//   coordinates of the whole control, the header band included. A press
//   raises MouseDown first (also a right press, with IsContextualClick
//   true); when it answers true the list does nothing more with the press.
//   Otherwise a left press on a cell raises CellClick with cell-local x, y
//   (true keeps the list from acting), then toggles a clicked check box
//   (CellAction, for a user's click only) or selects the row. A press on
//   the header never sorts.
// - Painting: every cell raises CellBackgroundPaint, then CellTextPaint,
//   each with a Graphics of that cell alone (0, 0 at the cell's top left);
//   answering true means the handler has drawn that part. Rows below the
//   last one are painted as backgrounds, so stripes can run on.
// - Sort orders the rows by SortedColumn through CompareRows (true with a
//   result < 0, 0 or > 0), else by the cells' texts in display order. The
//   sort is stable: rows that compare equal keep their order. The selected
//   row stays selected and no Change is raised.
class ListBox : public Control {
public:
    enum Alignment { kAlignDefault = 0, kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3,
                     kAlignDecimal = 4 };
    enum CellTypes { kTypeDefault = 0, kTypeNormal = 1, kTypeCheckbox = 2 };

    ListBox();
    ~ListBox() override;

    // Columns.
    int ColumnCount() const { return mColumnCount; }
    void SetColumnCount(int count);
    // Comma-separated: pixels ("75"), a share of the width ("25%"), or a
    // weight of what is left ("1*", "2*"); missing entries count as "1*".
    QString ColumnWidths() const { return mColumnWidths; }
    void SetColumnWidths(const QString& widths);
    // The width a column has now.
    int ColumnWidth(int column) const;
    int ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, int alignment);
    // Pixels added to the aligned position; for decimal alignment the
    // decimal point lies at the column's right edge plus the offset.
    int ColumnAlignmentOffset(int column) const;
    void SetColumnAlignmentOffset(int column, int offset);
    int HeaderType(int column) const;
    void SetHeaderType(int column, int type);

    bool HasHeader() const { return mHasHeader; }
    void SetHasHeader(bool on);
    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);
    // The height of the header band, 0 without a header.
    int HeaderHeight() const;

    int DefaultRowHeight() const { return mRowHeight; }
    void SetDefaultRowHeight(int height);

    // Rows.
    void AddRow(const QString& text = QString());
    void AddRow(const QStringList& cells);
    void InsertRow(int row, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    int RowCount() const { return ListCount(); }
    // The row added last, -1 when there is none.
    int LastIndex() const { return mLastIndex; }

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // The text of the row's first cell.
    QString List(int row) const { return Cell(row, 0); }
    const std::any& CellTag(int row, int column) const;
    void SetCellTag(int row, int column, std::any tag);
    const std::any& RowTag(int row) const;
    void SetRowTag(int row, std::any tag);
    int CellType(int row, int column) const;
    void SetCellType(int row, int column, int type);
    bool CellCheck(int row, int column) const;
    // From code: raises no CellAction.
    void SetCellCheck(int row, int column, bool checked);
    // 0: the column's alignment.
    int CellAlignment(int row, int column) const;
    void SetCellAlignment(int row, int column, int alignment);
    int CellAlignmentOffset(int row, int column) const;
    void SetCellAlignmentOffset(int row, int column, int offset);

    // Selection.
    int ListIndex() const { return mListIndex; }
    void SetListIndex(int row);
    int SelectedRowIndex() const { return ListIndex(); }
    void SetSelectedRowIndex(int row) { SetListIndex(row); }
    bool Selected(int row) const { return row >= 0 && row == mListIndex; }
    // The first cell of the selected row; "" with none.
    QString SelectedRowValue() const;
    // Without a required selection (the default) the user leaves the list
    // with no row selected by a click below the last row or a Ctrl-click
    // on the selected row; either raises Change.
    bool RequiresSelection() const { return mRequiresSelection; }
    void SetRequiresSelection(bool on) { mRequiresSelection = on; }

    // Sorting.
    int SortedColumn() const { return mSortedColumn; }
    void SetSortedColumn(int column) { mSortedColumn = column; }
    // 1 ascending (the default), -1 descending.
    int ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, int direction);
    void Sort();

    // The first visible row.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // The row and column at control-local x, y; -1 where there is none.
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    // The rectangle of a cell in control coordinates.
    QRect CellBounds(int row, int column) const;

    using Control::Invalidate;
    using Control::Refresh;
    void Invalidate(bool eraseBackground);
    // Repaints at once.
    void Refresh(bool eraseBackground);
    int RepaintRequests() const { return mRepaintRequests; }

    // Paints the whole control (header, rows, frame) into a new image.
    QImage Render();

    void SetLayoutText(const QString& text) override;
    bool ApplySetting(const QString& key, const QVariant& value) override;

    // Events that the window binds.
    std::function<void()> Change;
    std::function<void()> DoubleClick;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<void(int row, int column)> CellAction;
    std::function<bool(Graphics& g, int row, int column)> CellBackgroundPaint;
    std::function<bool(Graphics& g, int row, int column, int x, int y)> CellTextPaint;
    std::function<bool(int row1, int row2, int column, int& result)> CompareRows;

    virtual void OnChange();
    virtual void OnDoubleClick();
    virtual bool OnCellClick(int row, int column, int x, int y);
    virtual void OnCellAction(int row, int column);
    virtual bool OnCellBackgroundPaint(Graphics& g, int row, int column);
    // x, y: where the text would be drawn (its baseline's left end).
    virtual bool OnCellTextPaint(Graphics& g, int row, int column, int x, int y);
    virtual bool OnCompareRows(int row1, int row2, int column, int& result);

    // The Qt view, for tests and the benchmark.
    QTreeView* View() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Attached() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListBoxView;
    friend class ListBoxModel;

    struct Column {
        QString heading;
        int alignment = kAlignDefault;
        int offset = 0;
        int headerType = 0;
        int sortDirection = 1;
    };

    Column& column(int c);
    const Column& column(int c) const;
    void checkRow(int row) const;
    void checkCell(int row, int column) const;
    void applyColumnWidths();
    void applyHeader();
    void selectByUser(int row);
    void changeSelection(int row);
    void handlePress(QWidget* source, QMouseEvent* event, bool doubleClick);
    // Paints one cell (or a row below the last one) into rect of the viewport.
    void paintCell(QPainter& painter, int row, int column, const QRect& rect);
    QRect checkBoxRect(const QRect& cell) const;
    void takeHeadingsFromFirstRow();

    std::unique_ptr<ListBoxModel> mModel;
    QFont mCellFont;
    std::unique_ptr<QFontMetricsF> mCellMetrics;
    int mColumnCount = 1;
    QString mColumnWidths;
    std::vector<Column> mColumns;
    bool mHasHeader = false;
    int mRowHeight = 20;
    int mListIndex = -1;
    int mLastIndex = -1;
    int mSortedColumn = -1;
    int mRepaintRequests = 0;
    bool mTracking = false;
    bool mRequiresSelection = false;
    // Rows that came from the layout text while no header was asked for yet.
    bool mRowsFromLayout = false;
};


} // namespace fw
