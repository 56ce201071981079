#pragma once

#include "fw/core/Date.h"
#include "fw/core/Dictionary.h"
#include "fw/ui/Canvas.h"
#include "fw/ui/Color.h"

#include <QString>

#include <functional>
#include <vector>

namespace fw {
class Graphics;
}

// A month calendar drawn by itself: a title bar with the month and year and
// arrows to the previous and next month, a bar of weekday letters and a grid
// of five or six weeks, Sunday to Saturday. Days are selected with the mouse;
// the selection is kept by date (ISO "yyyy-MM-dd" keys), so it outlives month
// changes. Cells are named by cell keys "row,column"; "-1,-1" names no cell.
class ICCalendarControl : public fw::Canvas {
public:
    ICCalendarControl();
    ~ICCalendarControl() override;

    // Settings (plain stored values, read at the next paint or mouse event).
    bool ArbitrarySelectionMode = false;
    fw::Color BackgroundColor;
    fw::Color BorderColor;
    bool BorderVisible = false;
    QString DayBarFont;
    int DayBarFontSize = 0;
    bool DayBarVisible = false;
    bool NavigationBarVisible = false;
    bool SingleSelection = false;
    int SingleSelectionCount = 0;
    QString TextFont;
    int TextSize = 0;
    QString TitleFont;
    int TitleFontSize = 0;
    bool TitleVisible = false;

    // Events raised to the window; unbound ones are not delivered. Open is
    // fw::Control's, raised at the end of the control's own Open.
    std::function<void()> Changed;
    std::function<void()> MonthChanged;
    std::function<void(const QString& cell, int x, int y)> ShortcutMenuClick;

    // Grid and dates.
    void ShowMonth(int month, int year);
    void Draw();
    int GetMonth() const { return mMonth; }
    int GetYear() const { return mYear; }
    void createCellArray();
    static QString createCellString(qint64 row, qint64 column);
    static qint64 GetRow(const QString& key);
    static qint64 GetColumn(const QString& key);
    QString FindCellForDate(const fw::Date& date) const;
    // The key must name a cell of the current grid (OutOfBoundsException).
    fw::Date FindDateForCell(const QString& key) const;
    static QString getLabelForDayOfWeek(qint64 day);
    static QString getLabelForMonth(qint64 month);

    // Selection.
    fw::Date GetSelectionRunDate() const;
    qint64 GetSelectionRunLength() const;
    void highlightCellRange(const QString& cell, qint64 count);
    void highlightCells(const QString& first, const QString& second);
    void highlightRange(const fw::Date& date, qint64 count);
    bool isDateSelected(const fw::Date& date) const;
    void MarkDate(const fw::Date& date, bool redraw);
    void resetHighlightTable();
    void ResetMarkedDates(bool redraw);
    void SelectedDatesAdd(const fw::Date& date);
    template <class K>
    void SelectedDatesAddList(const fw::Dictionary<K, fw::Date>& dates)
    {
        for (const fw::Date& d : dates.Values())
            SelectedDatesAdd(d);
        Draw();
    }
    fw::Dictionary<QString, fw::Date> SelectedDatesCopy() const;
    bool SelectedDatesFound(const fw::Date& date) const;
    void SelectedDatesRemove(const fw::Date& date);
    void selectHighlightedCells();

    // Drawing.
    virtual void DrawCell(fw::Graphics& g, int row, int column);
    virtual void DrawThemeDayBar(fw::Graphics& g);
    virtual void DrawThemeNavigationButtons(fw::Graphics& g);
    virtual void DrawThemeTitleBar(fw::Graphics& g);

    // Mouse hit tests (geometry of the last paint).
    QString FindCellAtPoint(int x, int y) const;
    // nullptr when the point is on no day.
    fw::DatePtr findDateForCellAtPoint(int x, int y) const;
    bool isPointWithinCells(int x, int y) const;
    bool isPointWithinDayBar(int x, int y) const;
    bool isPointWithinNavigation(int x, int y) const;
    bool isPointWithinTitle(int x, int y) const;
    bool PointWithinCell(int, int, int, int) const { return false; }
    virtual void DoClickDayBar(int x, int y);
    virtual void DoClickTitleBar(int x, int y);
    virtual void DoContextualMenuClick(int x, int y);
    virtual void DoNavigationClick(int x, int y);

    // Read-only views for tests and callers that draw their own way.
    int GridRows() const { return int(mDayMatrix.size()); }
    bool IsCellHighlighted(int row, int column) const;
    bool IsCellSelected(int row, int column) const;
    bool IsDateMarked(const fw::Date& date) const;
    int TitleHeight() const { return mTitleHeight; }
    int DayBarHeight() const { return mDayBarHeight; }
    int CellWidth() const { return mCellWidth; }
    int CellHeight() const { return mCellHeight; }
    int CellMargin() const { return mCellMargin; }
    QString LastOverCell() const { return mLastOverCell; }
    QString MouseDownCell() const { return mMouseDownCell; }

    // Colours of the drawing.
    static constexpr fw::Color kDayBarColor{0xCCCCCC};
    static constexpr fw::Color kWeekdayColor{0x555555};
    static constexpr fw::Color kHighlightColor{0xCCCCCC};
    static constexpr fw::Color kSelectedColor{0x3C76C0};
    static constexpr fw::Color kSelectedTextColor{0xFFFFFF};
    static constexpr fw::Color kOtherMonthTextColor{0x808080};

    bool ApplySetting(const QString& key, const QVariant& value) override;

    // The framework's events, handled here and not passed to the window.
    void OnOpen() override;
    void OnPaint(fw::Graphics& g) override;
    bool OnMouseDown(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseExit() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseUp(int x, int y) override;

private:
    // Marks the day cell selected or not and adds or removes its date.
    void setDaySelected(std::size_t r, std::size_t c, bool selected);
    static int MouseDownNavigationLoc() { return 1; }
    static int MouseDownSelectionLoc() { return 2; }
    static int MouseDownDaybarLoc() { return 3; }
    static int MouseDownTitlebarLoc() { return 4; }

    // The cell a key names, when it lies on the current grid.
    bool cellOf(const QString& key, int& row, int& column) const;
    // Clears one cell's highlight; keys that name no cell of the grid do nothing.
    void clearHighlight(const QString& key);
    static QString keyFor(const fw::Date& date);
    fw::Date firstCellDate() const;

    std::vector<std::vector<fw::Date>> mDayMatrix;
    std::vector<std::vector<bool>> mDaySelectedMatrix;
    std::vector<std::vector<bool>> mDayHighlightMatrix;
    fw::Dictionary<QString, fw::Date> mSelectedDates;
    fw::Dictionary<QString, bool> mMarkedDates;

    int mCellHeight = 0;
    int mCellMargin = 0;
    int mCellWidth = 0;
    int mDayBarHeight = 0;
    int mTitleHeight = 0;
    QString mLastOverCell;
    QString mMouseDownCell;
    int mMouseDownLoc = 0;
    int mMonth = 0;
    int mYear = 0;
};
