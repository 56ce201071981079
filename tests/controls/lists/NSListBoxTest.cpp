/*
 * Tests NSListBox, mostly its cell backgrounds. Rows alternate white and pale by row number,
 * including empty rows below the last. The selected row is blue while the list has focus and grey
 * without it, and a CellBackgroundPaint handler can override the fill. Further tests check when a
 * focus change requests a repaint, how check box cells render, that ContextualClick is consulted
 * before MouseDown, and IsEventImplemented. Each fixture test uses striped(), a window holding one
 * list of six rows that the fixture's destructor closes.
 */
#include "ListsFixture.h"

#include "controls/lists/NSListBox.h"
#include "fw/ui/Graphics.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace liststest;

namespace {

// A single one-column list without a header and with 20-pixel rows, so row n starts n*20 pixels
// down.
class StripedWindow : public fw::Window {
public:
    StripedWindow()
        : fw::Window({.title = "Jobs"},
                     {{.name = "JobList", .cls = "NSListBox", .left = 20, .top = 44, .width = 184,
                       .height = 247,
                       .settings = {{"ColumnCount", 1}, {"ColumnWidths", ""}, {"HasHeader", false},
                                    {"DefaultRowHeight", 20}, {"HasBorder", true}}}})
    {
        list().Open = [this] { log << "Open"; };
        // Both focus handlers log FocusNoted and RepaintRequests as they stand when the window
        // hears of the change, which shows whether a repaint was requested before the event.
        list().GotFocus = [this] {
            log << QString("GotFocus noted %1 repaints %2")
                       .arg(list().FocusNoted())
                       .arg(list().RepaintRequests());
        };
        list().LostFocus = [this] {
            log << QString("LostFocus noted %1 repaints %2")
                       .arg(list().FocusNoted())
                       .arg(list().RepaintRequests());
        };
    }

    NSListBox& list() const { return Get<NSListBox>("JobList"); }
    QStringList log;
};

class NSListBoxTest : public ListsTest {
protected:
    // Keeps the window in mStriped so the destructor can close it. The rows are added before
    // waiting for activation.
    std::shared_ptr<StripedWindow> striped()
    {
        auto w = fw::New<StripedWindow>();
        mStriped = w;
        for (const char* t : {"Acme", "Bolt", "Crane", "Dock", "Eel", "Fig"})
            w->list().AddRow(t);
        hrvtest::waitActive(*w);
        return w;
    }
    ~NSListBoxTest() override
    {
        if (mStriped)
            mStriped->Close();
    }

    // The fill that the list gives a cell, asked as the framework asks.
    static QColor fillOf(NSListBox& list, int row)
    {
        // A black background means a cell the list left unpainted shows black and cannot pass as
        // white.
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        fw::Graphics g(&p, 10, 10);
        // The list must report that it painted the cell.
        EXPECT_TRUE(list.OnCellBackgroundPaint(g, row, 0));
        p.end();
        return QColor(img.pixel(5, 5));
    }

private:
    std::shared_ptr<StripedWindow> mStriped;
};

// Even rows are white and odd rows pale. A selected row is blue with focus and grey without.
const QColor kWhite(255, 255, 255), kPale(237, 241, 255), kBlue(61, 127, 229),
    kGrey(192, 192, 192);

TEST_F(NSListBoxTest, RowsAreStripedAndTheSelectionFollowsTheFocus)
{
    auto w = striped();
    auto& list = w->list();
    // The only control takes the focus when the window is first shown.
    EXPECT_EQ(w->log, QStringList({"Open", "GotFocus noted 1 repaints 0"}));

    struct Case {
        int selected;
        bool focus;
        std::vector<QColor> rows; // rows 0 .. 7; 6 and 7 lie below the last
    } cases[] = {
        {-1, false, {kWhite, kPale, kWhite, kPale, kWhite, kPale, kWhite, kPale}},
        {-1, true, {kWhite, kPale, kWhite, kPale, kWhite, kPale, kWhite, kPale}},
        {4, true, {kWhite, kPale, kWhite, kPale, kBlue, kPale, kWhite, kPale}},
        {4, false, {kWhite, kPale, kWhite, kPale, kGrey, kPale, kWhite, kPale}},
        {1, false, {kWhite, kGrey, kWhite, kPale, kWhite, kPale, kWhite, kPale}},
    };
    // Rows 6 and 7 hold no data, but they still follow the even/odd stripe.
    for (const Case& c : cases) {
        list.SetListIndex(c.selected);
        if (c.focus)
            list.SetFocus();
        else
            list.ClearFocus();
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(fillOf(list, row), c.rows[size_t(row)])
                << "selected " << c.selected << " focus " << c.focus << " row " << row;
    }

    // The same on screen, every column of a row alike.
    list.SetListIndex(2);
    list.SetFocus();
    QImage shot = list.Render();
    // Checking two opposite corners of row 2 shows the whole cell is filled, not just a part of
    // it.
    QRect r = list.CellBounds(2, 0);
    EXPECT_EQ(QColor(shot.pixel(r.left() + 1, r.top() + 1)), kBlue);
    EXPECT_EQ(QColor(shot.pixel(r.right() - 1, r.bottom() - 1)), kBlue);
    // Row 6 starts one row height (20 pixels) below row 5 and is white. A pixel 21 pixels lower
    // falls in row 7, which is pale.
    QRect below = list.CellBounds(5, 0).translated(0, 20); // row 6
    EXPECT_EQ(QColor(shot.pixel(below.left() + 1, below.top() + 1)), kWhite);
    EXPECT_EQ(QColor(shot.pixel(below.left() + 1, below.top() + 21)), kPale);
}

TEST_F(NSListBoxTest, AFocusChangeRepaintsBeforeTheWindowHearsOfItOnlyWithASelection)
{
    auto w = striped();
    auto& list = w->list();
    // Without a selection, a focus change notes focus but requests no repaint. With row 0
    // selected, GotFocus already sees 1 request and LostFocus sees 2, because the count keeps
    // rising and each repaint is requested before the window's handler runs.
    list.ClearFocus(); // the window gave it the focus when it was shown
    w->log.clear();
    list.SetFocus();
    list.ClearFocus();
    EXPECT_EQ(w->log, QStringList({"GotFocus noted 1 repaints 0", "LostFocus noted 0 repaints 0"}));

    w->log.clear();
    list.SetListIndex(0);
    list.SetFocus();
    list.ClearFocus();
    EXPECT_EQ(w->log, QStringList({"GotFocus noted 1 repaints 1", "LostFocus noted 0 repaints 2"}));
}

TEST_F(NSListBoxTest, CellBackgroundPaintHandlerComesFirst)
{
    auto w = striped();
    auto& list = w->list();
    // Returning false leaves a row to the list's own striping. Only row 1 is painted green.
    list.CellBackgroundPaint = [](fw::Graphics& g, int row, int) {
        if (row != 1)
            return false;
        g.SetForeColor(fw::RGB(0, 200, 0));
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    };
    EXPECT_EQ(fillOf(list, 1), QColor(0, 200, 0));
    EXPECT_EQ(fillOf(list, 3), kPale);
}

TEST_F(NSListBoxTest, CheckBoxCellsShowTheirState)
{
    auto w = striped();
    auto& list = w->list();
    for (int row = 0; row < list.ListCount(); ++row) {
        // row % 3 != 1 leaves rows 1 and 4 unchecked and checks the rest.
        list.SetCellType(row, 0, fw::ListBox::kTypeCheckbox);
        list.SetCellCheck(row, 0, row % 3 != 1);
    }
    list.SetListIndex(2);
    list.SetFocus();
    QImage shot = list.Render();
    // Saves the render for inspection when the variable names a folder.
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        shot.save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/joblist.png");
    // Boxes alike where the state and stripe are, unlike where the state
    // differs (rows 1 and 4 unchecked; 0 and 4 white, 1, 3 and 5 pale).
    auto box = [&](int row) {
        // The first 18 pixels of a cell, where the check box is drawn.
        QRect r = list.CellBounds(row, 0);
        return shot.copy(r.left(), r.top(), 18, r.height());
    };
    // Rows 3 and 5 are both checked and pale. Row 1 differs from row 3 only in its state, and row
    // 0 differs from row 4 only in its state, since both are white.
    EXPECT_EQ(box(3), box(5));
    EXPECT_NE(box(1), box(3));
    EXPECT_NE(box(0), box(4));
    // And the text follows the box.
    int firstInk = -1;
    // The scan starts 20 pixels into row 0 and stops at the first column holding a dark pixel.
    // firstInk stays -1 if none is found.
    QRect r = list.CellBounds(0, 0);
    for (int x = r.left() + 20; x < r.right() && firstInk < 0; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (isDark(shot.pixel(x, y))) {
                firstInk = x;
                break;
            }
    EXPECT_GT(firstInk, r.left() + 14);
}

TEST_F(NSListBoxTest, ContextualClickComesBeforeMouseDown)
{
    auto w = striped();
    auto& list = w->list();
    QStringList log;
    std::optional<bool> contextualAnswer;
    bool mouseDownAnswer = false;
    // Clears ContextualClick, then installs a handler only when an answer is set, so std::nullopt
    // leaves the list with no handler at all.
    auto bind = [&] {
        list.ContextualClick = nullptr;
        if (contextualAnswer)
            list.ContextualClick = [&](int x, int y) {
                log << QString("contextual %1,%2").arg(x).arg(y);
                return *contextualAnswer;
            };
    };
    list.MouseDown = [&](int x, int y) {
        log << QString("down %1,%2").arg(x).arg(y);
        return mouseDownAnswer;
    };
    QWidget* vp = list.View()->viewport();
    const QPoint p(30, 25);
    // Handlers get coordinates in the view's frame rather than the viewport's, so the expected
    // text is mapped from the viewport point.
    const QPoint c = vp->mapTo(list.View(), p);
    const QString at = QString("%1,%2").arg(c.x()).arg(c.y());

    // A right press stops at ContextualClick when it answers true and reaches MouseDown when it
    // answers false. With no ContextualClick handler the press goes straight to MouseDown, and a
    // left press never calls ContextualClick.
    struct Case {
        const char* what;
        Qt::MouseButton button;
        std::optional<bool> contextual;
        QStringList expected;
    } cases[] = {
        {"contextual taken", Qt::RightButton, true, {"contextual " + at}},
        {"contextual left", Qt::RightButton, false, {"contextual " + at, "down " + at}},
        {"no contextual handler", Qt::RightButton, std::nullopt, {"down " + at}},
        {"plain click", Qt::LeftButton, true, {"down " + at}},
    };
    for (const Case& k : cases) {
        log.clear();
        contextualAnswer = k.contextual;
        bind();
        QTest::mousePress(vp, k.button, {}, p);
        QTest::mouseRelease(vp, k.button, {}, p);
        EXPECT_EQ(log, k.expected) << k.what;
    }

    // The answer goes back to the framework: true keeps the press.
    list.SetListIndex(-1);
    contextualAnswer.reset();
    bind();
    mouseDownAnswer = true;
    QTest::mouseClick(vp, Qt::LeftButton, {}, p);
    EXPECT_EQ(list.ListIndex(), -1);
    mouseDownAnswer = false;
    QTest::mouseClick(vp, Qt::LeftButton, {}, p);
    EXPECT_EQ(list.ListIndex(), 1);
    list.MouseDown = nullptr;
    // With no MouseDown handler, OnMouseDown answers false.
    EXPECT_FALSE(list.OnMouseDown(1, 1));
}

} // namespace

// An event counts as implemented only once a handler is assigned, both for the class's own
// ContextualClick and for the list box's Change.
TEST(NSListBoxEvents, IsEventImplementedAnswersForTheClassesOwnEventAndTheListBoxes)
{
    NSListBox list;
    EXPECT_FALSE(list.IsEventImplemented("ContextualClick"));
    EXPECT_FALSE(list.IsEventImplemented("Change"));
    list.ContextualClick = [](int, int) { return true; };
    list.Change = [] {};
    EXPECT_TRUE(list.IsEventImplemented("ContextualClick"));
    EXPECT_TRUE(list.IsEventImplemented("Change"));
}
