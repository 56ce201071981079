/*
 * Tests HRVTimeCardListBox. It fills six text columns (job, date, start, end, hours, pay) from an
 * HRVTimeList sorted by start time, selects rows by record ID, and draws striped rows with numbers
 * aligned on their decimal points. Each test builds jobs and entries in the fixture's document,
 * makes a window, and fills the list with initWithTimeList. Texts are computed at fill time, so
 * document edits show only after a refill. GivenEntries hands the list a fixed order, so tests can
 * check that equal start times keep that order and that a failed fill leaves the list visible. The
 * window's log records event names, which lets tests count Change and MouseDown events.
 */
#include "ListsFixture.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/Graphics.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace liststest;

namespace {

// A time list in a given order, for ties and for lists the document would
// not make.
class GivenEntries : public HRVTimeList {
public:
    explicit GivenEntries(std::vector<HRVTimeCardPtr> entries) : mEntries(std::move(entries)) {}
    qint64 Count() const override { return qint64(mEntries.size()); }
    // Item uses at(), so an index outside the given vector throws rather than reading past it.
    HRVTimeCardPtr Item(qint64 i) const override { return mEntries.at(size_t(i)); }

private:
    std::vector<HRVTimeCardPtr> mEntries;
};

// Collects the texts of cells 0 to 5 of one row, in column order.
QStringList rowTexts(const HRVTimeCardListBox& list, int row)
{
    QStringList t;
    for (int c = 0; c < 6; ++c)
        t << list.Cell(row, c);
    return t;
}

class TimeCardListTest : public ListsTest {
protected:
    void SetUp() override
    {
        acme = fx.addJob("Acme");
        bolt = fx.addJob("Bolt");
    }
    HRVJobPtr acme, bolt;
};

TEST_F(TimeCardListTest, ShowsSixTextsPerEntryInStartOrder)
{
    // Across jobs and days, added out of order.
    fx.addEntry(bolt->ID(), at(2024, 3, 13, 13, 0), at(2024, 3, 13, 17, 30), 0, 20);
    // The fourth argument is taken off the span: 8:00 to 15:30 less 3600 seconds is 6.50 hours,
    // and at a rate of 15 that pays $97.50.
    fx.addEntry(acme->ID(), at(2024, 3, 12, 8, 0), at(2024, 3, 12, 15, 30), 3600, 15);
    // A zero-length entry shows "zero" hours and $0.00.
    fx.addEntry(acme->ID(), at(2024, 3, 14, 9, 0), at(2024, 3, 14, 9, 0), 0, 15);
    // The span crosses midnight: 22:00 to 1:15 is 3.25 hours, which at 10 pays $32.50. The end
    // cell shows only the time.
    fx.addEntry(bolt->ID(), at(2024, 3, 12, 22, 0), at(2024, 3, 13, 1, 15), 0, 10);
    // A job that is gone, and more unpaid time than the span: negative.
    fx.addEntry(4242, at(2024, 3, 11, 10, 0), at(2024, 3, 11, 11, 0), 7200, 12);
    // With a rate of 0 and a sixth argument of 5, the pay column shows $5.00.
    fx.addEntry(bolt->ID(), at(2024, 3, 12, 8, 0), at(2024, 3, 12, 9, 0), 0, 0, 5);

    auto w = makeWindow();
    auto& list = w->timeList();
    list.initWithTimeList(fx.allEntries());
    ASSERT_EQ(list.ListCount(), 6);
    const QStringList expected[] = {
        {"<Unknown>", "3/11/2024", "10:00 AM", "11:00 AM", "(1.00)", "($12.00)"},
        {"Acme", "3/12/2024", "8:00 AM", "3:30 PM", "6.50", "$97.50"},
        {"Bolt", "3/12/2024", "8:00 AM", "9:00 AM", "1.00", "$5.00"}, // a tie keeps list order
        {"Bolt", "3/12/2024", "10:00 PM", "1:15 AM", "3.25", "$32.50"},
        {"Bolt", "3/13/2024", "1:00 PM", "5:30 PM", "4.50", "$90.00"},
        {"Acme", "3/14/2024", "9:00 AM", "9:00 AM", "zero", "$0.00"},
    };
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(rowTexts(list, row), expected[row]) << "row " << row;
    // A fill leaves no row selected, so both the index and the selected ID read -1.
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.GetSelectedID(), -1);
    EXPECT_EQ(list.EntryAt(1)->Job, acme->ID());
}

TEST_F(TimeCardListTest, EntriesThatStartTogetherKeepTheirListOrder)
{
    // The same moment for all; the list's own order decides, either way.
    std::vector<HRVTimeCardPtr> cards;
    for (int i = 0; i < 5; ++i) {
        auto c = fx.doc->NewTimeCard();
        c->Job = acme->ID();
        c->StartTime.SetTotalSeconds(at(2024, 3, 12, 8, 0));
        c->EndTime.SetTotalSeconds(at(2024, 3, 12, 9, i));
        cards.push_back(c);
    }
    auto early = fx.doc->NewTimeCard();
    early->Job = bolt->ID();
    early->StartTime.SetTotalSeconds(at(2024, 3, 12, 7, 0));
    early->EndTime.SetTotalSeconds(at(2024, 3, 12, 7, 30));

    auto w = makeWindow();
    auto& list = w->timeList();
    for (bool reversed : {false, true}) {
        std::vector<HRVTimeCardPtr> given = cards;
        if (reversed)
            std::reverse(given.begin(), given.end());
        // early sits at index 2 but must sort to row 0, while the five tied cards keep their given
        // order both forwards and reversed.
        given.insert(given.begin() + 2, early);
        list.initWithTimeList(std::make_shared<GivenEntries>(given));
        ASSERT_EQ(list.ListCount(), 6);
        EXPECT_EQ(list.EntryAt(0), early);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list.EntryAt(i + 1), reversed ? cards[size_t(4 - i)] : cards[size_t(i)])
                << "reversed " << reversed << " row " << i + 1;
    }
    // Equal starts compare equal, whichever row comes first.
    int r1 = 9, r2 = 9;
    // OnCompareRows returns true and writes 0 for equal starts in either row order, whatever the
    // third argument.
    EXPECT_TRUE(list.OnCompareRows(1, 2, 3, r1));
    EXPECT_TRUE(list.OnCompareRows(2, 1, 0, r2));
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 0);
}

TEST_F(TimeCardListTest, SelectionIsKeptByIDAcrossARefill)
{
    auto a = fx.addEntry(acme->ID(), at(2024, 3, 12, 8, 0), at(2024, 3, 12, 9, 0));
    auto b = fx.addEntry(bolt->ID(), at(2024, 3, 11, 8, 0), at(2024, 3, 11, 9, 0));
    auto w = makeWindow();
    auto& list = w->timeList();
    list.initWithTimeList(fx.allEntries());
    // Clearing the log here means only selection events after the first fill are counted.
    w->log.clear();

    list.SelectRecord(a->ID());
    // b starts a day earlier, so a is row 1.
    EXPECT_EQ(list.ListIndex(), 1); // b starts first
    EXPECT_EQ(list.GetSelectedID(), a->ID());
    const qint64 kept = list.GetSelectedID();

    // A new entry that sorts first moves a down a row.
    fx.addEntry(acme->ID(), at(2024, 3, 10, 8, 0), at(2024, 3, 10, 9, 0));
    auto refilled = fx.allEntries();
    // A refill drops the selection, so the caller must keep the ID and call SelectRecord again to
    // get it back.
    list.initWithTimeList(refilled);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.GetSelectedID(), -1);
    EXPECT_EQ(list.ShownList(), refilled);
    list.SelectRecord(kept);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(list.GetSelectedID(), a->ID());
    // One Change when the refill dropped the selection, one when it came back.
    EXPECT_EQ(w->log, QStringList({"TimeList_Change", "TimeList_Change", "TimeList_Change"}));

    // An ID no row has, or -1 (nothing was selected), selects nothing.
    list.initWithTimeList(refilled);
    list.SelectRecord(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    list.SelectRecord(987654);
    EXPECT_EQ(list.ListIndex(), -1);
    list.SelectRecord(b->ID());
    list.SelectRecord(987654); // leaves the selection as it was
    EXPECT_EQ(list.GetSelectedID(), b->ID());
}

TEST_F(TimeCardListTest, EmptyAndHiddenListsAndStaleTexts)
{
    auto w = makeWindow();
    auto& list = w->timeList();
    // Filling shows a hidden list again, even when there are no entries.
    list.SetVisible(false);
    auto empty = fx.allEntries();
    list.initWithTimeList(empty);
    EXPECT_TRUE(list.Visible());
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ShownList(), empty);
    EXPECT_EQ(list.GetSelectedID(), -1);
    list.SelectRecord(1000);
    EXPECT_EQ(list.ListIndex(), -1);
    // A null list throws NilObjectException, and the list stays visible afterwards.
    EXPECT_THROW(list.initWithTimeList(nullptr), fw::NilObjectException);
    EXPECT_TRUE(list.Visible());

    // Texts are made once: later edits show only after the next fill.
    auto e = fx.addEntry(acme->ID(), at(2024, 3, 12, 8, 0), at(2024, 3, 12, 9, 0));
    list.initWithTimeList(fx.allEntries());
    // The label and end time change after the fill, so the cells keep the old texts until the next
    // fill.
    acme->Label = "Renamed";
    e->EndTime.SetTotalSeconds(at(2024, 3, 12, 10, 0));
    EXPECT_EQ(list.Cell(0, 0), "Acme");
    EXPECT_EQ(list.Cell(0, 4), "1.00");
    list.initWithTimeList(fx.allEntries());
    EXPECT_EQ(list.Cell(0, 0), "Renamed");
    EXPECT_EQ(list.Cell(0, 4), "2.00");
}

TEST_F(TimeCardListTest, AFailedFillLeavesTheListVisible)
{
    auto w = makeWindow();
    auto& list = w->timeList();
    // This card belongs to no document, which makes the fill throw. The later check shows the list
    // is still visible after the failure.
    auto loose = std::make_shared<HRVTimeCard>(); // bound to no document
    EXPECT_THROW(list.initWithTimeList(std::make_shared<GivenEntries>(
                     std::vector<HRVTimeCardPtr>{loose})),
                 fw::NilObjectException);
    EXPECT_TRUE(list.Visible());
}

TEST_F(TimeCardListTest, OpenSetsAlignmentsAndHeaderClicksNeverSort)
{
    auto w = makeWindow();
    auto& list = w->timeList();
    EXPECT_EQ(w->log.first(), "JobMenu_Open");
    EXPECT_TRUE(w->log.contains("TimeList_Open"));
    const int alignments[] = {0, 2, 2, 2, 4, 4};
    // The hours and pay columns both use offset -20, which the render test relies on for decimal
    // points 20 pixels from the edge.
    const int offsets[] = {0, 0, 0, 0, -20, -20};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(list.ColumnAlignment(c), alignments[c]) << c;
        EXPECT_EQ(list.ColumnAlignmentOffset(c), offsets[c]) << c;
        EXPECT_EQ(list.HeaderType(c), 1) << c;
    }
    EXPECT_EQ(list.Heading(5), "Pay");
    EXPECT_EQ(list.ColumnWidth(1), 75);
    // The first column takes the viewport width left after five 75-pixel columns.
    EXPECT_EQ(list.ColumnWidth(0), list.View()->viewport()->width() - 5 * 75);

    fx.addEntry(acme->ID(), at(2024, 3, 12, 8, 0), at(2024, 3, 12, 9, 0));
    fx.addEntry(bolt->ID(), at(2024, 3, 11, 8, 0), at(2024, 3, 11, 9, 0));
    list.initWithTimeList(fx.allEntries());
    w->log.clear();

    // Presses on the header band are the window's: nothing sorts or selects.
    for (int c : {0, 4, 5}) {
        QTest::mouseClick(list.View()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.View()->header()->sectionViewportPosition(c) + 10, 8));
    }
    EXPECT_EQ(list.Cell(0, 0), "Bolt");
    EXPECT_EQ(list.ListIndex(), -1);
    ASSERT_EQ(w->log.size(), 3);
    EXPECT_TRUE(w->log[0].startsWith("TimeList_MouseDown"));

    // A press on a row, below the 18-pixel band, selects it.
    w->log.clear();
    // The press at (30, 30) in the row viewport falls on row 1 and logs two lines, the second
    // being Change.
    QTest::mouseClick(list.View()->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(list.ListIndex(), 1);
    ASSERT_EQ(w->log.size(), 2);
    EXPECT_EQ(w->log[1], "TimeList_Change");
}

TEST_F(TimeCardListTest, RenderShowsStripesFocusAwareSelectionAndDecimalPoints)
{
    fx.addEntry(acme->ID(), at(2024, 3, 11, 8, 0), at(2024, 3, 11, 15, 30), 0, 12.5);
    fx.addEntry(bolt->ID(), at(2024, 3, 12, 8, 0), at(2024, 3, 12, 10, 0), 0, 17.5);
    fx.addEntry(acme->ID(), at(2024, 3, 13, 8, 0), at(2024, 3, 13, 17, 30), 0, 117.5);
    auto w = makeWindow();
    auto& list = w->timeList();
    list.initWithTimeList(fx.allEntries());
    // 7.5 hours at 12.5 is $93.75, and 9.5 hours at 117.5 is $1116.25, which gives whole parts of
    // different widths.
    ASSERT_EQ(rowTexts(list, 0).mid(4), QStringList({"7.50", "$93.75"}));
    ASSERT_EQ(rowTexts(list, 2).mid(4), QStringList({"9.50", "$1116.25"}));
    list.SetListIndex(1);
    list.SetFocus();
    // The selected row's colour depends on focus, so the list must have seen the focus before it
    // renders.
    ASSERT_TRUE(list.FocusNoted());

    // A pixel of a cell's background, clear of its text.
    auto background = [&](const QImage& shot, int row) {
        QRect r = list.CellBounds(row, 0);
        if (!r.isValid()) { // below the last row
            QRect last = list.CellBounds(list.ListCount() - 1, 0);
            r = last.translated(0, (row - list.ListCount() + 1) * last.height());
        }
        return QColor(shot.pixel(r.topLeft() + QPoint(1, 1)));
    };
    QImage focused = list.Render();
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        focused.save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/timelist-focused.png");
    // Unselected rows alternate white and (237, 241, 255), and the stripes continue below the last
    // row. The selected row is (61, 127, 229) with focus and (192, 192, 192) without it, and it
    // goes back to its stripe when nothing is selected.
    EXPECT_EQ(background(focused, 0), QColor(255, 255, 255));
    EXPECT_EQ(background(focused, 1), QColor(61, 127, 229));
    EXPECT_EQ(background(focused, 2), QColor(255, 255, 255));
    EXPECT_EQ(background(focused, 3), QColor(237, 241, 255)); // below the rows
    EXPECT_EQ(background(focused, 4), QColor(255, 255, 255));

    list.ClearFocus();
    QImage unfocused = list.Render();
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        unfocused.save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/timelist-unfocused.png");
    EXPECT_EQ(background(unfocused, 1), QColor(192, 192, 192));
    list.SetListIndex(-1);
    EXPECT_EQ(background(list.Render(), 1), QColor(237, 241, 255));

    // Decimal points 20 pixels left of the right edge: the digits after
    // the point end at the same pixel in every row, whatever the width of
    // the whole part, and the whole part grows to the left.
    auto inked = [&](const QImage& shot, int row, int column) {
        QRect r = list.CellBounds(row, column);
        int left = -1, right = -1;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (isDark(shot.pixel(x, y))) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
        return std::make_pair(left, right);
    };
    const QImage shot = list.Render();
    for (int column : {4, 5}) {
        auto short0 = inked(shot, 0, column); // 7.50 / $93.75
        auto long2 = inked(shot, 2, column);  // 9.50 / $1116.25
        // Rows 0 and 2 must end their ink at the same x, and row 1 within one pixel of it.
        EXPECT_EQ(short0.second, long2.second) << column;
        EXPECT_LE(std::abs(inked(shot, 1, column).second - short0.second), 1) << column;
        const int edge = list.CellBounds(0, column).right() + 1;
        // The ink must end between the point position, 20 pixels from the cell's right edge, and
        // 30 pixels past that position.
        EXPECT_LT(short0.second, edge - 20 + 30) << column;
        EXPECT_GT(short0.second, edge - 20) << column;
        if (column == 5) {
            // Only in the pay column must the wider $1116.25 start further left than $93.75.
            EXPECT_LT(long2.first, short0.first) << column;
        }
    }
}

} // namespace
