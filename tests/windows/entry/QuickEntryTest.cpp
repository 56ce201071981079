// The quick-entry window: minutes, the span from now, the job and note.

#include "EntryFixture.h"

#include "windows/entry/QuickEntryWindow.h"

#include <QLineEdit>


namespace entrytest {
namespace {

// Each window is bound to the fixture's document, and DoQuickEntry runs it modally over the
// fixture's parent window.
class QuickEntryTest : public EntryFixture {
protected:
    std::shared_ptr<QuickEntryWindow> make()
    {
        auto w = fw::New<QuickEntryWindow>();
        w->setDocument(fx.doc);
        // Kept so that the fixture's destructor closes any window still open.
        windows.push_back(w);
        return w;
    }
    // Runs DoQuickEntry with step inside the modal run, once the window is
    // active.
    HRVTimeCardPtr run(const std::shared_ptr<QuickEntryWindow>& w, const HRVJobPtr& j,
                       std::function<void(QuickEntryWindow&)> step)
    {
        // The step captures the shared pointer, so the window lives until the step has run.
        // ScriptedModals runs the step once the window is active and then closes whatever the step
        // leaves open.
        modals.steps.push_back([w, step](fw::Window&) { step(*w); });
        return w->DoQuickEntry(parent.get(), j);
    }
};

TEST_F(QuickEntryTest, FillsTheFieldsAndPreselectsTheJob)
{
    auto acme = job("Acme");
    job("Old", 0, false, true);
    auto w = make();
    run(w, acme, [&](QuickEntryWindow& q) {
        QStringList rows;
        for (int i = 0; i < q.jobField().ListCount(); ++i)
            rows << q.jobField().List(i);
        // A disabled job ("Old") is still offered in the list.
        EXPECT_EQ(rows, (QStringList{"Acme", "Old"}));
        EXPECT_EQ(q.jobField().Text(), "Acme");
        // The minutes field starts at "15", and its list has ten rows ending at "150".
        EXPECT_EQ(q.timeField().Text(), "15");
        EXPECT_EQ(q.timeField().ListCount(), 10);
        EXPECT_EQ(q.timeField().List(9), "150");
        EXPECT_TRUE(q.endingNowOption().Value());
        EXPECT_FALSE(q.startingNowOption().Value());
    });
    auto w2 = make();
    // With no job passed in, the job field starts empty.
    run(w2, nullptr, [&](QuickEntryWindow& q) { EXPECT_EQ(q.jobField().Text(), ""); });
}

TEST_F(QuickEntryTest, MinutesAreCheckedBeforeAnythingIsWritten)
{
    struct Case {
        const char* text;
        const char* message; // nullptr: saved
        qint64 minutes;
    };
    // Fractions are cut to whole minutes, so "1.5" saves a 60-second span and "0.5" becomes 0 and
    // is refused. Values too large for the program's minute count, or whose start would fall
    // before the year 0000, are refused with their own message.
    const Case cases[] = {
        {"1.5", nullptr, 1},
        {"90", nullptr, 90},
        {"0.5", "You must enter at least one minute.", 0},
        {"0", "You must enter at least one minute.", 0},
        {"-5", "You must enter at least one minute.", 0},
        {"", "You must enter time in whole minutes.", 0},
        {"lots", "You must enter time in whole minutes.", 0},
        {"1e300", "The number of minutes is too large.", 0},
        {"9000000000000000000", "The number of minutes is too large.", 0},
        {"123456789012345678901234", "The number of minutes is too large.", 0},
        {"6000000000", "The number of minutes is too large.", 0},
        {"5000000000", "The number of minutes is too large.", 0}, // before the year 0000
        {"-1e300", "You must enter at least one minute.", 0},
        {"-123456789012345678901234", "You must enter at least one minute.", 0},
    };
    job("Acme");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fx.messages.texts.clear();
        // The file's bytes are taken before each case, so a refused case can be shown to write
        // nothing.
        const QByteArray before = hrvtest::readFile(fx.path());
        auto w = make();
        HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
            q.jobField().SetText("Acme");
            q.timeField().SetText(QString::fromLatin1(c.text));
            q.actionButton().Push();
            // The window stays open exactly when a message was shown. ScriptedModals then closes
            // it, and DoQuickEntry returns null.
            EXPECT_EQ(q.IsOpen(), c.message != nullptr);
        });
        if (c.message) {
            EXPECT_EQ(fx.messages.texts, QStringList{c.message});
            EXPECT_EQ(e, nullptr);
            EXPECT_EQ(hrvtest::readFile(fx.path()), before);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->EndTime.TotalSeconds() - e->StartTime.TotalSeconds(), c.minutes * 60.0);
        }
    }
}

TEST_F(QuickEntryTest, PlusEqualsAndMinusStepTheMinutes)
{
    struct Case {
        const char* text;
        Qt::Key key;
        const char* after;
    };
    // Plus and equals add 15 and minus takes 15 away. Empty text or a word counts as 0 before
    // stepping, giving 15. "7.9" is cut to 7, so it steps to 22. A value too large is left as it
    // stands and shows a message.
    const Case cases[] = {
        {"150", Qt::Key_Plus, "165"}, {"150", Qt::Key_Equal, "165"}, {"20", Qt::Key_Minus, "15"},
        {"", Qt::Key_Minus, "15"},    {"word", Qt::Key_Plus, "15"},  {"7.9", Qt::Key_Plus, "22"},
        {"1e300", Qt::Key_Plus, "1e300"},
        {"123456789012345678901234", Qt::Key_Plus, "123456789012345678901234"},
    };
    auto w = make();
    run(w, nullptr, [&](QuickEntryWindow& q) {
        // The caret must be in the field for the key presses to reach it.
        clickInto(q.timeField());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            q.timeField().SetText(QString::fromLatin1(c.text));
            hrvtest::key(c.key);
            EXPECT_EQ(q.timeField().Text(), c.after);
            EXPECT_EQ(q.timeField().SelStart(), 0);
            // After each step the whole text is selected.
            EXPECT_EQ(q.timeField().SelLength(), q.timeField().Text().size());
        }
    });
    // Only the two values that are too large raise a message, once each.
    EXPECT_EQ(fx.messages.texts, QStringList(2, "The number of minutes is too large."));
}

TEST_F(QuickEntryTest, StartingAndEndingNowAcrossMidnight)
{
    job("Acme");
    struct Case {
        bool starting;
        double now;
        const char* minutes;
        double start, end;
    };
    // Starting now at 23:30:20 with 90 minutes ends at 01:00:20 the next day. Ending now at
    // 00:10:05 on 1 March 2024 with 30 minutes starts at 23:40:05 on 29 February, because 2024 is
    // a leap year.
    const Case cases[] = {
        {true, at(2024, 3, 14, 23, 30, 20), "90", at(2024, 3, 14, 23, 30, 20), at(2024, 3, 15, 1, 0, 20)},
        {false, at(2024, 3, 14, 10, 5, 42), "15", at(2024, 3, 14, 9, 50, 42), at(2024, 3, 14, 10, 5, 42)},
        {false, at(2024, 3, 1, 0, 10, 5), "30", at(2024, 2, 29, 23, 40, 5), at(2024, 3, 1, 0, 10, 5)},
    };
    for (const Case& c : cases) {
        // The fixture's fixed clock stands for "now" in each case.
        fx.clock.Set(c.now);
        auto w = make();
        HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
            q.jobField().SetText("Acme");
            q.timeField().SetText(c.minutes);
            if (c.starting)
                q.startingNowOption().SetValue(true);
            q.actionButton().Push();
        });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->StartTime.TotalSeconds(), c.start);
        EXPECT_EQ(e->EndTime.TotalSeconds(), c.end);
    }
}

// A clock that moves on at every reading: the span is still exactly the
// minutes asked for.
class TickingClock final : public fw::Clock {
public:
    // Each reading is 1.5 seconds later than the one before. If start and end each read the clock,
    // the span would be off by 1.5 seconds.
    double Now() override { return now += 1.5; }
    double now = fw::Date(2024, 3, 14, 10, 0, 0).TotalSeconds();

private:
    fw::ServiceScope<fw::Clock> mScope{*this};
};

TEST_F(QuickEntryTest, TheClockIsReadOnce)
{
    job("Acme");
    TickingClock ticking;
    auto w = make();
    HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
        q.jobField().SetText("Acme");
        q.timeField().SetText("45");
        q.actionButton().Push();
    });
    ASSERT_NE(e, nullptr);
    // The span must be exactly 2700 seconds.
    EXPECT_EQ(e->EndTime.TotalSeconds() - e->StartTime.TotalSeconds(), 45 * 60.0);
}

TEST_F(QuickEntryTest, JobsAreMatchedIgnoringCaseOrMadeAsTyped)
{
    auto acme = job("Acme");
    auto old = job("Old", 0, false, true);
    // A second job with the same label: "acme" must still match the first Acme.
    auto twin = job("Acme");
    (void)twin;
    struct Case {
        const char* typed;
        qint64 jobID; // 0: a new job
    };
    // Matching ignores case and includes disabled jobs. "Acme " with a trailing space matches
    // nothing, so a new job is made under that exact label. Empty text makes a job labelled
    // "Untitled ...".
    const Case cases[] = {{"acme", acme->ID()}, {"Old", old->ID()}, {"Acme ", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t jobsBefore = fx.doc->GetJobList()->Item.size();
        auto w = make();
        HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
            q.jobField().SetText(c.typed);
            q.actionButton().Push();
        });
        ASSERT_NE(e, nullptr);
        if (c.jobID) {
            EXPECT_EQ(e->Job, c.jobID);
            EXPECT_EQ(fx.doc->GetJobList()->Item.size(), jobsBefore);
        } else {
            auto made = fx.doc->GetJobList()->jobByIDMatch(e->Job);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(fx.doc->GetJobList()->Item.size(), jobsBefore + 1);
            if (QString(c.typed).isEmpty())
                EXPECT_TRUE(made->Label.startsWith("Untitled "));
            else
                EXPECT_EQ(made->Label, c.typed);
        }
        // Whatever job is used, the entry's rate and overtime hours are zero.
        EXPECT_EQ(e->Rate, 0);
        EXPECT_EQ(e->OTHours, 0);
    }
}

TEST_F(QuickEntryTest, SaveAppendsJobNoteEntryAndAnEmptyNoteStillMakesANote)
{
    auto w = make();
    HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
        q.jobField().SetText("Brand New");
        q.actionButton().Push();
    });
    ASSERT_NE(e, nullptr);
    const qint64 id = e->ID();
    // Reopening reads the entry, note and job back from the file rather than from memory.
    fx.doc = fx.reopen(fx.doc);
    auto back = fx.doc->GetTimeCard(id);
    ASSERT_NE(back, nullptr);
    auto note = fx.doc->GetNoteList()->noteByIDMatch(back->Note);
    ASSERT_NE(note, nullptr);
    // An empty note field still gives the entry a note record of its own.
    EXPECT_EQ(note->Text.trimmed(), "");
    EXPECT_EQ(fx.doc->GetJobList()->jobByIDMatch(back->Job)->Label, "Brand New");
}

TEST_F(QuickEntryTest, CancelAndTheCloseBoxReturnNullAndWriteNothing)
{
    job("Acme");
    const QByteArray before = hrvtest::readFile(fx.path());
    for (bool closeBox : {false, true}) {
        auto w = make();
        HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
            q.jobField().SetText("New one");
            // "0" is refused with a message and the window stays open, so the cancel and the close
            // box are each tried after a failed Save.
            q.timeField().SetText("0"); // a failed Save first
            q.actionButton().Push();
            if (closeBox)
                q.SystemClose();
            else
                q.cancelButton().Push();
        });
        EXPECT_EQ(e, nullptr);
    }
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
}

TEST_F(QuickEntryTest, AFailedCommitKeepsTheWindowOpenAndTheRetryMakesNoSecondBlock)
{
    int failures = 0;
    // For each n, the nth write of the Save fails and the Save is pushed again. Once a Save needs
    // fewer than n writes, nothing fails and the loop stops.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        // Each run starts from a new file, so exactly one job and one note show that the retry
        // wrote no duplicate.
        startOverWithEmptyFile();
        auto w = make();
        bool failed = false;
        HRVTimeCardPtr e = run(w, nullptr, [&](QuickEntryWindow& q) {
            q.jobField().SetText("Fresh");
            q.noteField().SetText("a note");
            withWriteFailing(n, [&] { q.actionButton().Push(); });
            // A window still open after the push means the commit failed.
            failed = q.IsOpen();
            if (failed)
                q.actionButton().Push();
        });
        ASSERT_NE(e, nullptr);
        const qint64 id = e->ID();
        fx.doc = fx.reopen(fx.doc);
        EXPECT_EQ(fx.doc->GetJobList()->Item.size(), 1u);
        EXPECT_EQ(fx.doc->GetNoteList()->Item.size(), 1u);
        ASSERT_NE(fx.doc->GetTimeCard(id), nullptr);
        if (!failed)
            break;
        ++failures;
    }
    // At least three separate write positions must have been failed and recovered from.
    EXPECT_GE(failures, 3);
}

TEST_F(QuickEntryTest, JobFieldStopsAt31Bytes)
{
    auto w = make();
    run(w, nullptr, [&](QuickEntryWindow& q) {
        // The typing goes to the job field because it has the first focus.
        EXPECT_EQ(q.Focus(), &q.jobField()) << "the window's first focus";
        // Each é takes two UTF-8 bytes. Fifteen of them make 30 bytes, and a sixteenth would pass
        // 31, so typing stops there.
        hrvtest::type(QString(20, QChar(0xE9)));
        EXPECT_EQ(q.jobField().Text().toUtf8().size(), 30);
    });
}

} // namespace
} // namespace entrytest
