/*
 * Implements a self-painting month calendar on a framework canvas. Each paint measures the bar
 * heights, rebuilds the date grid for the shown month through createCellArray, derives cell sizes
 * from both and draws title, weekday letters and cells; every mouse hit test then relies on that
 * geometry. Three parallel row-by-column matrices hold each cell's date, its selected flag and its
 * transient highlight, while selected and marked days live in dictionaries keyed by day text, so
 * they persist across months. A press records which region was hit, moves and drags set the
 * highlight, and a release turns the highlight into the selection and raises Changed.
 */
#include "controls/drawn/ICCalendarControl.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/RaiseEvent.h"
#include "fw/ui/Services.h"

#include <algorithm>
#include <cmath>

namespace {

// The number at the start of a text, as the framework's Val reads it, cut
// toward zero; 0 when there is none.
qint64 leadingInteger(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    // Only one sign character is taken; "+-3" yields 0 because the second sign is no digit.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // Digits stop accumulating once the value reaches 2^48, so a long digit run cannot overflow
    // qint64; e.g. " -12x" skips the space, takes the sign and returns -12.
    while (i < n && text[i].isDigit() && value < (qint64(1) << 48)) {
        value = value * 10 + text[i].digitValue();
        ++i;
    }
    return negative ? -value : value;
}

// Splits a cell key such as "3,5" on commas and reads field index as an integer; a missing field
// gives 0, so the key "4" reads as column 0.
qint64 keyField(const QString& key, int index)
{
    const QStringList parts = key.split(QLatin1Char(','));
    if (index >= parts.size())
        return 0;
    return leadingInteger(parts[index]);
}

} // namespace

// Declares the three callback members to the framework under their event names.
ICCalendarControl::ICCalendarControl()
{
    DeclareEvent("Changed", Changed);
    DeclareEvent("MonthChanged", MonthChanged);
    DeclareEvent("ShortcutMenuClick", ShortcutMenuClick);
}

ICCalendarControl::~ICCalendarControl() = default;

// ---- grid and dates ---------------------------------------------------

void ICCalendarControl::OnOpen()
{
    // Opening clears the selected and marked days and shows a fixed starting month before the
    // canvas's own Open handling runs.
    mSelectedDates.Clear();
    mMarkedDates.Clear();
    mYear = 2003;
    mMonth = 1;
    fw::Canvas::OnOpen();
}

// Stores each known setting key into its public field and reports true; any other key goes to the
// canvas base. Values go through QVariant's toBool, toInt and toString, so a value that cannot
// convert stores false, 0 or an empty string.
bool ICCalendarControl::ApplySetting(const QString& key, const QVariant& value)
{
    // Colours come as &hRRGGBB numbers or as QColor.
    auto colour = [&](fw::Color& field) {
        // A QColor variant is converted directly; any other variant is read as an unsigned number.
        field = value.typeId() == QMetaType::QColor ? fw::Color::FromQColor(value.value<QColor>())
                                                    : fw::Color(value.toUInt());
        return true;
    };
    if (key == QLatin1String("ArbitrarySelectionMode"))
        return ArbitrarySelectionMode = value.toBool(), true;
    if (key == QLatin1String("BackgroundColor"))
        return colour(BackgroundColor);
    if (key == QLatin1String("BorderColor"))
        return colour(BorderColor);
    if (key == QLatin1String("BorderVisible"))
        return BorderVisible = value.toBool(), true;
    if (key == QLatin1String("DayBarFont"))
        return DayBarFont = value.toString(), true;
    if (key == QLatin1String("DayBarFontSize"))
        return DayBarFontSize = value.toInt(), true;
    if (key == QLatin1String("DayBarVisible"))
        return DayBarVisible = value.toBool(), true;
    if (key == QLatin1String("NavigationBarVisible"))
        return NavigationBarVisible = value.toBool(), true;
    if (key == QLatin1String("SingleSelection"))
        return SingleSelection = value.toBool(), true;
    if (key == QLatin1String("SingleSelectionCount"))
        return SingleSelectionCount = value.toInt(), true;
    if (key == QLatin1String("TextFont"))
        return TextFont = value.toString(), true;
    if (key == QLatin1String("TextSize"))
        return TextSize = value.toInt(), true;
    if (key == QLatin1String("TitleFont"))
        return TitleFont = value.toString(), true;
    if (key == QLatin1String("TitleFontSize"))
        return TitleFontSize = value.toInt(), true;
    if (key == QLatin1String("TitleVisible"))
        return TitleVisible = value.toBool(), true;
    return fw::Canvas::ApplySetting(key, value);
}

void ICCalendarControl::ShowMonth(int month, int year)
{
    // The callers pass a date's month; anything else would draw a grid of
    // another month under a title that names none.
    if (month < 1 || month > 12)
        return;
    // The year is not range-checked; its grid is only built at the next paint.
    mMonth = month;
    mYear = year;
    Draw();
}

void ICCalendarControl::Draw()
{
    // Draw does not paint by itself: it invalidates the control, and the next OnPaint rebuilds the
    // grid and geometry.
    Invalidate(true);
}

fw::Date ICCalendarControl::firstCellDate() const
{
    // Day 1 of the shown month at the current time of day; the current day
    // of the month plays no part.
    fw::Date now;
    fw::Date first(mYear, mMonth, 1, now.Hour(), now.Minute(), now.Second());
    // With DayOfWeek 1 for Sunday, as the weekday labels read it, this steps back to the Sunday
    // opening the first week; e.g. a day 1 on a Wednesday (4) gives SetDay(1 - 3), a day in the
    // previous month, and the grid code below likewise passes out-of-range days to SetDay and
    // reads the resulting month.
    first.SetDay(first.Day() - (first.DayOfWeek() - 1));
    return first;
}

void ICCalendarControl::createCellArray()
{
    // A 31-day month starting on Friday begins its grid 5 days before day 1, so 35 days after the
    // first cell is day 31, still in the month, and a sixth row is needed; otherwise five rows
    // cover it.
    fw::Date first = firstCellDate();
    fw::Date probe = first;
    probe.SetDay(probe.Day() + 35);
    const std::size_t rows = probe.Month() == mMonth ? 6 : 5;

    // assign replaces every row, so dates and selected flags from an earlier grid of another
    // height are dropped before the loop refills them.
    mDayMatrix.assign(rows, std::vector<fw::Date>(7, first));
    mDaySelectedMatrix.assign(rows, std::vector<bool>(7, false));
    // The highlight keeps the flags of cells that exist before and after.
    mDayHighlightMatrix.resize(rows);
    for (auto& row : mDayHighlightMatrix)
        row.resize(7, false);

    fw::Date running = first;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < 7; ++c) {
            mDayMatrix[r][c] = running;
            // Selected flags are recomputed from the date dictionary on every rebuild, which is
            // how a selection follows the dates when the month changes.
            mDaySelectedMatrix[r][c] = SelectedDatesFound(running);
            running.SetDay(running.Day() + 1);
            fw::BackgroundTask();
        }
        fw::BackgroundTask();
    }
}

// Forms the "row,column" key that GetRow and GetColumn read back; e.g. (2, 5) gives "2,5" and (-1,
// -1) gives the no-cell key "-1,-1".
QString ICCalendarControl::createCellString(qint64 row, qint64 column)
{
    return QString::number(row) + QLatin1Char(',') + QString::number(column);
}

qint64 ICCalendarControl::GetRow(const QString& key)
{
    return keyField(key, 0);
}

qint64 ICCalendarControl::GetColumn(const QString& key)
{
    return keyField(key, 1);
}

bool ICCalendarControl::cellOf(const QString& key, int& row, int& column) const
{
    // Empty keys are refused before parsing, since keyField reads an empty key as row 0, column 0
    // and would name the first cell.
    if (key.isEmpty())
        return false;
    qint64 r = GetRow(key), c = GetColumn(key);
    // The column bound is the fixed width of 7, the row bound the current grid's height, so "5,0"
    // is valid on a six-row grid and not on a five-row one.
    if (r < 0 || c < 0 || r >= qint64(mDayMatrix.size()) || c >= 7)
        return false;
    row = int(r);
    column = int(c);
    return true;
}

// Compares day, month and year only, ignoring time of day, and returns the first matching cell's
// key, or an empty string when the date is not on the grid built by the last paint or
// createCellArray call.
QString ICCalendarControl::FindCellForDate(const fw::Date& date) const
{
    const int day = date.Day(), month = date.Month(), year = date.Year();
    for (std::size_t r = 0; r < mDayMatrix.size(); ++r) {
        for (std::size_t c = 0; c < mDayMatrix[r].size(); ++c) {
            const fw::Date& d = mDayMatrix[r][c];
            if (d.Day() == day && d.Month() == month && d.Year() == year)
                return createCellString(qint64(r), qint64(c));
            fw::BackgroundTask();
        }
        fw::BackgroundTask();
    }
    return QString();
}

fw::Date ICCalendarControl::FindDateForCell(const QString& key) const
{
    // Unlike cellOf, an empty key passes here and names cell 0,0.
    qint64 r = GetRow(key), c = GetColumn(key);
    if (r < 0 || c < 0 || r >= qint64(mDayMatrix.size()) || c >= 7)
        throw fw::OutOfBoundsException("no calendar cell " + key.toStdString());
    return fw::Date::FromTotalSeconds(mDayMatrix[std::size_t(r)][std::size_t(c)].TotalSeconds());
}

QString ICCalendarControl::getLabelForDayOfWeek(qint64 day)
{
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    // Maps 1 to 7 onto Sunday to Saturday; any other value gives an empty string, so the weekday
    // bar would draw no letter for it.
    if (day < 1 || day > 7)
        return QString();
    return QString::fromLatin1(names[day - 1]);
}

QString ICCalendarControl::getLabelForMonth(qint64 month)
{
    static const char* const names[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
    // Maps 1 to 12 onto January to December; any other value gives an empty string.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

bool ICCalendarControl::IsCellHighlighted(int row, int column) const
{
    // Out-of-range cells read as not highlighted instead of indexing past the matrix.
    return row >= 0 && column >= 0 && std::size_t(row) < mDayHighlightMatrix.size() &&
           column < 7 && mDayHighlightMatrix[std::size_t(row)][std::size_t(column)];
}

bool ICCalendarControl::IsCellSelected(int row, int column) const
{
    // Out-of-range cells read as not selected instead of indexing past the matrix.
    return row >= 0 && column >= 0 && std::size_t(row) < mDaySelectedMatrix.size() &&
           column < 7 && mDaySelectedMatrix[std::size_t(row)][std::size_t(column)];
}

// ---- selection --------------------------------------------------------

// Days are keyed by ISO text: unique for every day of every year and the
// same whatever the locale's short-date form.
QString ICCalendarControl::keyFor(const fw::Date& date)
{
    return date.SQLDate();
}

fw::Date ICCalendarControl::GetSelectionRunDate() const
{
    // Scans every selected date for the smallest total seconds; with no selection the
    // default-constructed Date is returned, the same value firstCellDate uses as the current time.
    fw::Date result;
    bool any = false;
    double smallest = 0;
    for (const fw::Date& d : mSelectedDates.Values()) {
        if (!any || d.TotalSeconds() < smallest)
            smallest = d.TotalSeconds();
        any = true;
        fw::BackgroundTask();
    }
    if (any)
        result.SetTotalSeconds(smallest);
    return result;
}

qint64 ICCalendarControl::GetSelectionRunLength() const
{
    // Counts every selected date, in any month, whether or not the days follow each other.
    return mSelectedDates.Count();
}

// Highlights count cells in reading order starting at cell and clears every other cell; the run
// wraps across row ends, e.g. "1,5" with count 4 lights 1,5 1,6 2,0 2,1, and it stops at the
// grid's end. A count below 1 still lights the start cell, and a start off the grid clears
// everything.
void ICCalendarControl::highlightCellRange(const QString& cell, qint64 count)
{
    const qint64 row = GetRow(cell), column = GetColumn(cell);
    qint64 counter = 1;
    for (std::size_t r = 0; r < mDayHighlightMatrix.size(); ++r) {
        for (std::size_t c = 0; c < mDayHighlightMatrix[r].size(); ++c) {
            mDayHighlightMatrix[r][c] = false;
            if (counter == 1) {
                if (qint64(r) == row && qint64(c) == column) {
                    mDayHighlightMatrix[r][c] = true;
                    counter = 2;
                }
            } else if (counter <= count) {
                mDayHighlightMatrix[r][c] = true;
                ++counter;
            }
            Invalidate(true);
            fw::BackgroundTask();
        }
    }
}

void ICCalendarControl::highlightCells(const QString& first, const QString& second)
{
    const qint64 r1 = GetRow(first), c1 = GetColumn(first);
    const qint64 r2 = GetRow(second), c2 = GetColumn(second);
    // Both keys naming the same cell light just that cell, repainting through Refresh rather than
    // only invalidating.
    if (r1 == r2 && c1 == c2) {
        resetHighlightTable();
        int row = 0, column = 0;
        if (cellOf(first, row, column)) {
            mDayHighlightMatrix[std::size_t(row)][std::size_t(column)] = true;
            Refresh(true);
        } else {
            // No cell twice: nothing to highlight.
            Invalidate(true);
        }
        return;
    }
    qint64 sr = r1, sc = c1, er = r2, ec = c2;
    // The two ends are put in reading order, e.g. "3,2" and "1,4" light row 1 column 4 through row
    // 3 column 2 inclusive.
    if (r2 < r1 || (r2 == r1 && c2 < c1)) {
        sr = r2;
        sc = c2;
        er = r1;
        ec = c1;
    }
    // A start off the grid lights nothing; an end off the grid lets the run continue to the last
    // cell.
    bool inside = false;
    for (std::size_t r = 0; r < mDayHighlightMatrix.size(); ++r) {
        for (std::size_t c = 0; c < mDayHighlightMatrix[r].size(); ++c) {
            if (inside) {
                mDayHighlightMatrix[r][c] = true;
                if (qint64(r) == er && qint64(c) == ec)
                    inside = false;
            } else if (qint64(r) == sr && qint64(c) == sc) {
                inside = true;
                mDayHighlightMatrix[r][c] = true;
            } else {
                mDayHighlightMatrix[r][c] = false;
            }
            Invalidate(true);
            fw::BackgroundTask();
        }
    }
}

void ICCalendarControl::highlightRange(const fw::Date& date, qint64 count)
{
    // Adds count consecutive days from date to the selected dates, first showing the month of date
    // if another is shown; a count of 0 or less adds nothing.
    if (date.Year() != mYear || date.Month() != mMonth)
        ShowMonth(date.Month(), date.Year());
    fw::Dictionary<qint64, fw::Date> days;
    for (qint64 i = 0; i < count; ++i) {
        fw::Date d = fw::Date::FromTotalSeconds(date.TotalSeconds());
        d.SetDay(d.Day() + i);
        // Keys 0 to count-1 only carry the dates; SelectedDatesAdd re-keys each by day text, so
        // days already selected keep a single entry.
        days.setValue(i, d);
        fw::BackgroundTask();
    }
    resetHighlightTable();
    // The highlight is cleared first, and SelectedDatesAddList then invalidates so the new
    // selection is drawn.
    SelectedDatesAddList(days);
}

bool ICCalendarControl::isDateSelected(const fw::Date& date) const
{
    // The lookup goes by day text only, so any time of day on a selected date matches.
    return mSelectedDates.HasKey(keyFor(date));
}

bool ICCalendarControl::SelectedDatesFound(const fw::Date& date) const
{
    // Same test as isDateSelected; createCellArray calls it to fill the selected flags.
    return isDateSelected(date);
}

void ICCalendarControl::MarkDate(const fw::Date& date, bool redraw)
{
    // Marked days use the same day text as selected ones; only the key's presence is read, by
    // IsDateMarked and DrawCell.
    mMarkedDates.setValue(date.SQLDate(), true);
    if (redraw)
        Draw();
}

bool ICCalendarControl::IsDateMarked(const fw::Date& date) const
{
    return mMarkedDates.HasKey(date.SQLDate());
}

void ICCalendarControl::resetHighlightTable()
{
    // Clears the flags without resizing, so the shape stays that of the last createCellArray.
    for (auto& row : mDayHighlightMatrix)
        std::fill(row.begin(), row.end(), false);
}

void ICCalendarControl::ResetMarkedDates(bool redraw)
{
    mMarkedDates.Clear();
    if (redraw)
        Draw();
}

void ICCalendarControl::SelectedDatesAdd(const fw::Date& date)
{
    // The date is stored under its day key, so adding a day that is already selected uses the
    // existing key rather than a second one.
    fw::Date copy = fw::Date::FromTotalSeconds(date.TotalSeconds());
    mSelectedDates.setValue(keyFor(copy), copy);
}

fw::Dictionary<QString, fw::Date> ICCalendarControl::SelectedDatesCopy() const
{
    // Builds a new dictionary of Dates rebuilt from total seconds, so changing the result leaves
    // the control's own selection alone.
    fw::Dictionary<QString, fw::Date> copy;
    for (const fw::Date& d : mSelectedDates.Values()) {
        fw::Date c = fw::Date::FromTotalSeconds(d.TotalSeconds());
        copy.setValue(keyFor(c), c);
    }
    return copy;
}

void ICCalendarControl::setDaySelected(std::size_t r, std::size_t c, bool selected)
{
    // Keeps the per-cell flag and the dictionary in step; r and c must lie on the grid, since
    // nothing here checks them.
    mDaySelectedMatrix[r][c] = selected;
    if (selected)
        SelectedDatesAdd(mDayMatrix[r][c]);
    else
        SelectedDatesRemove(mDayMatrix[r][c]);
}

void ICCalendarControl::SelectedDatesRemove(const fw::Date& date)
{
    mSelectedDates.Remove(keyFor(date));
}

void ICCalendarControl::selectHighlightedCells()
{
    // With the Control key held in ArbitrarySelectionMode, highlighted days are added to the
    // existing selection; otherwise the whole dictionary is cleared, dropping days selected in
    // other months too, and exactly the highlighted days of this grid become selected.
    const bool adding = fw::ControlKey() && ArbitrarySelectionMode;
    if (!adding)
        mSelectedDates.Clear();
    for (std::size_t r = 0; r < mDayMatrix.size(); ++r) {
        for (std::size_t c = 0; c < 7; ++c) {
            const bool highlighted = mDayHighlightMatrix[r][c];
            if (adding) {
                if (highlighted)
                    setDaySelected(r, c, true);
            } else {
                setDaySelected(r, c, highlighted);
            }
            // Every highlight is cleared as it is consumed, and Changed is raised even when the
            // selection did not change.
            mDayHighlightMatrix[r][c] = false;
            Invalidate(true);
            fw::BackgroundTask();
        }
    }
    fw::RaiseEvent(Changed);
}

// ---- drawing ----------------------------------------------------------

void ICCalendarControl::OnPaint(fw::Graphics& g)
{
    if (!Visible())
        return;
    const int width = Width(), height = Height();

    if (TitleVisible || NavigationBarVisible) {
        // An empty font name is replaced by "System" and written back to the setting, so it stays
        // set for later paints.
        if (TitleFont.isEmpty())
            TitleFont = QStringLiteral("System");
        g.SetTextFont(TitleFont);
        g.SetTextSize(TitleFontSize);
        // Each bar is the height of a "#" in its font plus 6 pixels of padding.
        mTitleHeight = int(g.StringHeight(QStringLiteral("#"), 100) + 6);
    } else {
        mTitleHeight = 0;
    }
    if (DayBarVisible) {
        if (DayBarFont.isEmpty())
            DayBarFont = QStringLiteral("System");
        g.SetTextFont(DayBarFont);
        g.SetTextSize(DayBarFontSize);
        mDayBarHeight = int(g.StringHeight(QStringLiteral("#"), width) + 6);
    } else {
        mDayBarHeight = 0;
    }
    const int H = mTitleHeight, D = mDayBarHeight;

    // The grid is rebuilt here, after the bar heights and before sizing, because the row count
    // depends on the shown month.
    createCellArray();

    const int rows = int(mDayMatrix.size()), columns = 7;
    // Sizes are truncated; e.g. a 300 by 240 control with a 20-pixel title, a 16-pixel day bar and
    // six rows gives cells 42 by 34 and a margin of 42 / 7 = 6. A control too short for the bars
    // gives zero or negative cell height, which FindCellAtPoint treats as no cells.
    mCellWidth = int(double(width) / columns);
    mCellHeight = int(double(height - H - D) / rows);
    mCellMargin = std::max(mCellWidth, mCellHeight) / columns;

    g.SetForeColor(BackgroundColor);
    g.FillRect(0, 0, width - 1, height - 1);
    if (BorderVisible) {
        g.SetForeColor(BorderColor);
        g.DrawRect(0, 0, width, height - 1);
    }

    if (H > 0) {
        DrawThemeTitleBar(g);
        // The title is drawn in whatever font the bar heights left set.
        const QString title = getLabelForMonth(mMonth) + QStringLiteral(" - ") + QString::number(mYear);
        g.SetForeColor(fw::TextColor());
        // Centres the title horizontally and vertically in the bar, with the ascent added because
        // DrawString takes a baseline.
        const double tx = width / 2.0 - g.StringWidth(title) / 2.0;
        const double ty = H / 2.0 - g.StringHeight(title, width) / 2.0 + g.TextAscent();
        g.DrawString(title, tx, ty);
        if (NavigationBarVisible) {
            DrawThemeNavigationButtons(g);
            g.SetForeColor(fw::TextColor());
            // M is the bar's vertical middle and K an inset of about H/3.3; e.g. H 20 gives K 6
            // and M 10, so the left arrow is (6,10) (14,6) (14,14), pointing left, and the right
            // one mirrors it against the right edge.
            const int K = int(H / 3.3), M = int(H / 2.0);
            g.FillPolygon({double(K), double(M), double(H - K), double(K), double(H - K), double(H - K)});
            g.FillPolygon({double(width - K), double(M), double(width - H + K), double(H - K),
                           double(width - H + K), double(K)});
        }
    }

    if (D > 0) {
        DrawThemeDayBar(g);
        g.SetForeColor(kWeekdayColor);
        for (int c = 0; c < columns; ++c) {
            g.SetTextFont(TextFont);
            g.SetTextSize(TextSize);
            // Letters come from the first row's dates, so the bar follows the grid's weekday
            // order; left(1) keeps one letter of each name.
            const QString letter = getLabelForDayOfWeek(mDayMatrix[0][std::size_t(c)].DayOfWeek()).left(1);
            const double x = c * mCellWidth + std::trunc(mCellWidth / 2.0 - g.StringWidth(letter) / 2.0);
            const double y = std::trunc(D / 2.0 - g.StringHeight(letter, mCellWidth) / 2.0 + H + g.TextAscent());
            g.DrawString(letter, x, y);
            fw::BackgroundTask();
        }
    }

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            DrawCell(g, r, c);
            fw::BackgroundTask();
        }
        fw::BackgroundTask();
    }
}

// Draws one day: a square in the highlight, selected or background colour, then the day number,
// underlined when marked and in kOtherMonthTextColor for days outside the shown month. Highlight
// wins over selection, so a selected day under the pointer gets the highlight square and normal
// text colour.
void ICCalendarControl::DrawCell(fw::Graphics& g, int row, int column)
{
    if (row < 0 || column < 0 || std::size_t(row) >= mDayMatrix.size() || column >= 7)
        return;
    g.SetTextSize(TextSize);
    g.SetTextFont(TextFont);
    const fw::Date& d = mDayMatrix[std::size_t(row)][std::size_t(column)];
    const QString label = QString::number(d.Day());
    // cx, cy is the square's top-left corner, inset by the margin; ox and oy then centre the label
    // within the cell.
    const double cx = column * mCellWidth + mCellMargin;
    const double cy = row * mCellHeight + mTitleHeight + mDayBarHeight + mCellMargin;
    const double ox = std::trunc(mCellWidth / 2.0 - g.StringWidth(label) / 2.0 - mCellMargin / 2.0);
    const double oy = std::trunc(mCellHeight / 2.0 - g.StringHeight(label, mCellWidth) / 2.0 +
                                 g.TextAscent() - mCellMargin);

    bool selected = false;
    if (mDayHighlightMatrix[std::size_t(row)][std::size_t(column)]) {
        g.SetForeColor(kHighlightColor);
    } else if (mDaySelectedMatrix[std::size_t(row)][std::size_t(column)]) {
        g.SetForeColor(kSelectedColor);
        selected = true;
    } else {
        g.SetForeColor(BackgroundColor);
    }
    // The side is the larger of the two inner sizes; e.g. a 42 by 34 cell with margin 6 gives
    // max(28, 20) = 28.
    const int side = std::max(mCellWidth - 2 * mCellMargin - 2, mCellHeight - 2 * mCellMargin - 2);
    g.FillRect(cx, cy, side, side);

    g.SetUnderline(mMarkedDates.HasKey(d.SQLDate()));
    if (d.Month() != mMonth)
        g.SetForeColor(kOtherMonthTextColor);
    else if (selected)
        g.SetForeColor(kSelectedTextColor);
    else
        g.SetForeColor(fw::TextColor());
    g.DrawString(label, cx + ox, cy + oy);
    // Reset so text drawn after this cell is not underlined.
    g.SetUnderline(false);
}

void ICCalendarControl::DrawThemeTitleBar(fw::Graphics& g)
{
    // Fills the title bar from the right edge of the left navigation square to the control's right
    // edge.
    g.SetForeColor(fw::FillColor());
    g.FillRect(mTitleHeight, 0, Width() - mTitleHeight, mTitleHeight);
}

void ICCalendarControl::DrawThemeNavigationButtons(fw::Graphics& g)
{
    // Fills the two H-by-H squares at the title's ends on which OnPaint draws the arrows and which
    // isPointWithinNavigation tests.
    g.SetForeColor(fw::FillColor());
    g.FillRect(0, 0, mTitleHeight, mTitleHeight);
    g.FillRect(Width() - mTitleHeight, 0, mTitleHeight, mTitleHeight);
}

void ICCalendarControl::DrawThemeDayBar(fw::Graphics& g)
{
    g.SetForeColor(kDayBarColor);
    // Inset by one pixel at each side and one short at the bottom, so the day bar sits inside the
    // border.
    g.FillRect(1, mTitleHeight, Width() - 2, mDayBarHeight - 1);
}

// ---- mouse ------------------------------------------------------------

bool ICCalendarControl::isPointWithinTitle(int, int y) const
{
    // The title region is everything above mTitleHeight; with both title and navigation hidden
    // that height is 0 and no point is in it.
    return y < mTitleHeight;
}

bool ICCalendarControl::isPointWithinNavigation(int x, int y) const
{
    return NavigationBarVisible && y < mTitleHeight &&
           (x < mTitleHeight || x > Width() - mTitleHeight);
}

bool ICCalendarControl::isPointWithinDayBar(int, int y) const
{
    // Bounds are strict, so the rows at y == mTitleHeight and y == mTitleHeight + mDayBarHeight
    // fall in no region at all.
    return mTitleHeight < y && y < mTitleHeight + mDayBarHeight;
}

bool ICCalendarControl::isPointWithinCells(int, int y) const
{
    return y > mTitleHeight + mDayBarHeight;
}

QString ICCalendarControl::FindCellAtPoint(int x, int y) const
{
    const QString none = QStringLiteral("-1,-1");
    // Before the first paint, or with cells of no size, no point hits a day.
    if (mCellWidth <= 0 || mCellHeight <= 0 || mDayMatrix.empty())
        return none;
    if (!isPointWithinCells(x, y))
        return none;
    // One pixel is added before truncating division; e.g. title 20, day bar 16, cells 42 by 34:
    // point (90, 100) gives row trunc(65 / 34) = 1 and column trunc(91 / 42) = 2, key "1,2".
    const qint64 row = qint64(std::trunc(double(y - mTitleHeight - mDayBarHeight + 1) / mCellHeight));
    const qint64 column = qint64(std::trunc(double(x + 1) / mCellWidth));
    // Points right of the seventh column or below the last row name no cell.
    if (row < 0 || column < 0 || row >= qint64(mDayMatrix.size()) || column > 6)
        return none;
    return createCellString(row, column);
}

fw::DatePtr ICCalendarControl::findDateForCellAtPoint(int x, int y) const
{
    int row = 0, column = 0;
    if (!cellOf(FindCellAtPoint(x, y), row, column))
        return nullptr;
    // Returns a new shared Date rebuilt from the hit cell's total seconds.
    return std::make_shared<fw::Date>(
        fw::Date::FromTotalSeconds(mDayMatrix[std::size_t(row)][std::size_t(column)].TotalSeconds()));
}

void ICCalendarControl::clearHighlight(const QString& key)
{
    int row = 0, column = 0;
    if (cellOf(key, row, column))
        mDayHighlightMatrix[std::size_t(row)][std::size_t(column)] = false;
}

bool ICCalendarControl::OnMouseDown(int x, int y)
{
    // A contextual click goes only to the shortcut menu and reports false, leaving mMouseDownLoc
    // as it was.
    if (fw::IsContextualClick()) {
        DoContextualMenuClick(x, y);
        return false;
    }
    if (AcceptFocus()) {
        SetFocus();
        Refresh(true);
    }
    if (isPointWithinTitle(x, y)) {
        // Arrow presses record 1 and the rest of the title 4, which OnMouseUp passes over.
        mMouseDownLoc = isPointWithinNavigation(x, y) ? MouseDownNavigationLoc() : MouseDownTitlebarLoc();
        return true;
    }
    if (isPointWithinDayBar(x, y)) {
        mMouseDownLoc = MouseDownDaybarLoc();
        return true;
    }
    // The day code is recorded before the hit test, so a press on no cell still makes the release
    // commit the highlight.
    mMouseDownLoc = MouseDownSelectionLoc();
    const QString cell = FindCellAtPoint(x, y);
    int row = 0, column = 0;
    if (!cellOf(cell, row, column))
        return false;
    mMouseDownCell = cell;
    // Hovering normally highlights the day first; when it did not (a click
    // that activates the window, a return onto the same day) the press does,
    // so the click selects the day rather than nothing.
    if (!mDayHighlightMatrix[std::size_t(row)][std::size_t(column)]) {
        if (SingleSelection) {
            // In single selection the press lights SingleSelectionCount days starting at the
            // pressed one.
            highlightCellRange(cell, SingleSelectionCount);
        } else {
            resetHighlightTable();
            mDayHighlightMatrix[std::size_t(row)][std::size_t(column)] = true;
            Invalidate(true);
        }
        mLastOverCell = cell;
    }
    return true;
}

void ICCalendarControl::OnMouseDrag(int x, int y)
{
    // Only drags that began in the day area act.
    if (mMouseDownLoc != MouseDownSelectionLoc())
        return;
    const QString cell = FindCellAtPoint(x, y);
    // Off the grid FindCellAtPoint gives "-1,-1", and the highlight falls back to the pressed cell
    // alone; in single selection the run follows the pointer, otherwise the range between the
    // pressed cell and the pointer is lit.
    if (GetRow(cell) == -1 || GetColumn(cell) == -1)
        highlightCellRange(mMouseDownCell, 1);
    else if (SingleSelection)
        highlightCellRange(cell, SingleSelectionCount);
    else
        highlightCells(mMouseDownCell, cell);
}

void ICCalendarControl::OnMouseMove(int x, int y)
{
    // Hover highlighting runs only while Active() is true.
    if (!Active())
        return;
    if (!isPointWithinCells(x, y) && !mLastOverCell.isEmpty()) {
        clearHighlight(mLastOverCell);
        Invalidate(true);
        mLastOverCell.clear();
        // In single selection the whole run is cleared, because it spans more cells than the one
        // remembered.
        if (SingleSelection) {
            resetHighlightTable();
            Draw();
        }
    }
    if (isPointWithinTitle(x, y) || isPointWithinDayBar(x, y))
        return;
    const QString cell = FindCellAtPoint(x, y);
    // Moving within the same cell does nothing, so the highlight is not reset for each pixel.
    if (cell == mLastOverCell)
        return;
    clearHighlight(mLastOverCell);
    Invalidate(true);
    int row = 0, column = 0;
    // When the pointer is on no cell, mLastOverCell keeps its old key.
    if (cellOf(cell, row, column)) {
        if (SingleSelection) {
            highlightCellRange(cell, SingleSelectionCount);
        } else {
            mDayHighlightMatrix[std::size_t(row)][std::size_t(column)] = true;
            Invalidate(true);
        }
        mLastOverCell = cell;
    }
}

void ICCalendarControl::OnMouseExit()
{
    if (!mLastOverCell.isEmpty()) {
        clearHighlight(mLastOverCell);
        Invalidate(true);
    }
    // Forget the day: coming back onto it must highlight it again.
    mLastOverCell.clear();
    // In single selection the hover run spans several cells, so the whole table is cleared and
    // redrawn.
    if (SingleSelection) {
        resetHighlightTable();
        Draw();
    }
}

void ICCalendarControl::OnMouseUp(int x, int y)
{
    // Acts on the region recorded at the press, and only when the release lands in that same
    // region.
    switch (mMouseDownLoc) {
    case 1: // arrow
        if (isPointWithinTitle(x, y)) {
            if (isPointWithinNavigation(x, y))
                DoNavigationClick(x, y);
            else
                DoClickTitleBar(x, y);
        }
        break;
    case 3: // day bar
        if (isPointWithinDayBar(x, y))
            DoClickDayBar(x, y);
        break;
    case 2: { // days
        int row = 0, column = 0;
        // Control-click in ArbitrarySelectionMode, released on the pressed cell, toggles that one
        // day and keeps the rest of the selection; Changed is not raised on this path.
        if (fw::ControlKey() && ArbitrarySelectionMode &&
            FindCellAtPoint(x, y) == mMouseDownCell && cellOf(mMouseDownCell, row, column)) {
            auto r = std::size_t(row), c = std::size_t(column);
            setDaySelected(r, c, !mDaySelectedMatrix[r][c]);
            mDayHighlightMatrix[r][c] = false;
            Invalidate(true);
        } else {
            // Any other release, including one off the grid, commits the whole highlight and
            // forgets the pressed cell.
            selectHighlightedCells();
            mMouseDownCell.clear();
        }
        break;
    }
    default: // title bar, or no press
        break;
    }
}

void ICCalendarControl::DoNavigationClick(int x, int)
{
    const int kept = mMonth;
    const int H = mTitleHeight;
    // Steps the shown month by one, wrapping the year; e.g. December 2003 with the right arrow
    // becomes January 2004. A point between the arrows changes nothing.
    if (x > Width() - H) {
        if (mMonth + 1 > 12) {
            mMonth = 1;
            ++mYear;
        } else {
            ++mMonth;
        }
    } else if (x < H) {
        if (mMonth - 1 < 1) {
            mMonth = 12;
            --mYear;
        } else {
            --mMonth;
        }
    }
    Draw();
    // MonthChanged fires only when the month moved and a callback is bound.
    if (mMonth != kept && MonthChanged)
        MonthChanged();
}

void ICCalendarControl::DoContextualMenuClick(int x, int y)
{
    const QString cell = FindCellAtPoint(x, y);
    // Clicks on the bars or off the grid call nothing; otherwise the cell key and the point go to
    // the bound callback.
    if (cell != QLatin1String("-1,-1") && ShortcutMenuClick)
        ShortcutMenuClick(cell, x, y);
}

// Empty hook; OnMouseUp calls it for a press and release both on the day bar.
void ICCalendarControl::DoClickDayBar(int, int) {}

// Empty hook; OnMouseUp calls it for an arrow press released on the title outside the arrows.
void ICCalendarControl::DoClickTitleBar(int, int) {}
