// Recording and cancelling in the editor, and the edit result block.

#include "EntryFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <cerrno>
#include <map>

namespace entrytest {
namespace {

class TimeCardRecordTest : public EntryFixture {
protected:
    // The frames' type codes in file order, after the header.
    QStringList frameTypes()
    {
        const QByteArray bytes = hrvtest::readFile(fx.path());
        QStringList types;
        // Frames name their type in four ASCII bytes; scan for the codes.
        for (int i = 0; i + 4 <= bytes.size(); ++i) {
            const QByteArray code = bytes.mid(i, 4);
            if (code == "JOB_" || code == "NOTE" || code == "TIME")
                types << QString::fromLatin1(code);
        }
        return types;
    }
    int count(const QString& type) { return int(frameTypes().count(type)); }

    // Reopens the file and checks the entry Record wrote from 22:00 to 06:00
    // on 2024-03-14 with 1:30 of overtime, its new job with the overtime
    // rules a new job gets, and its note.
    void expectNightEntryStored(qint64 id, float multiplier, const QString& jobLabel, const QString& noteText)
    {
        fx.doc = fx.reopen(fx.doc);
        auto back = fx.doc->GetTimeCard(id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->StartTime.TotalSeconds(), at(2024, 3, 14, 22, 0));
        EXPECT_EQ(back->EndTime.TotalSeconds(), at(2024, 3, 15, 6, 0));
        EXPECT_DOUBLE_EQ(back->totalHours(), 8.0);
        EXPECT_EQ(back->OTHours, 1);
        EXPECT_EQ(back->OTMinutes, 30);
        EXPECT_FLOAT_EQ(back->OTMultiplier, multiplier);
        auto j = fx.doc->GetJobList()->jobByIDMatch(back->Job);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->Label, jobLabel);
        EXPECT_FLOAT_EQ(j->OvertimeExceed, 40);
        EXPECT_FLOAT_EQ(j->OvertimeMultiplier, 1.5f);
        EXPECT_FALSE(j->OvertimeHourlyUnit);
        EXPECT_EQ(j->FirstDayOfWeek, 2);
        auto note = fx.doc->GetNoteList()->noteByIDMatch(back->Note);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->Text, noteText);
    }
};

TEST_F(TimeCardRecordTest, AWholeEntryTypedThroughTheDialog)
{
    job("Acme");
    auto card = fx.doc->NewTimeCard();
    card->Job = -1;
    auto w = editor(card);
    QStringList focusOrder;
    auto noteFocus = [&] {
        const QString name = w->Focus() ? w->Focus()->Name() : QString("-");
        if (focusOrder.isEmpty() || focusOrder.last() != name)
            focusOrder << name;
    };
    auto press = [&](Qt::Key k) {
        hrvtest::key(k);
        noteFocus();
    };
    auto typed = [&](const QString& text) {
        hrvtest::type(text);
        noteFocus();
    };
    runModal(w, [&](fw::Window&) {
        // The window's own first focus: the job field.
        noteFocus();
        typed("Zeta Works");
        press(Qt::Key_Tab);                       // date: month, day, year
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);                       // start
        typed("10");
        press(Qt::Key_Tab);
        typed("00");
        press(Qt::Key_Tab);
        typed("p");
        press(Qt::Key_Tab);                       // end
        typed("06");
        press(Qt::Key_Tab);
        typed("00");
        press(Qt::Key_Tab);
        typed("a");
        press(Qt::Key_Tab);                       // unpaid
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);                       // overtime
        typed("1");
        press(Qt::Key_Tab);
        typed("30");
        press(Qt::Key_Tab);                       // note
        typed("Night inventory");
        EXPECT_EQ(w->EditStart().Text(), "10:00 PM");
        EXPECT_EQ(w->EditEnd().Text(), "06:00 AM");
        EXPECT_EQ(w->EditOvertime().Text(), "01:30 H:M");
        // The rest of the order, without typing.
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        clickInto(w->EditNote());
        hrvtest::key(Qt::Key_Return);
    });
    const QStringList expected = {"EditJob",     "EditDate",    "EditStart", "EditEnd",
                                  "EditUnpaid",  "EditOvertime", "EditNote", "EditPayRate",
                                  "EditBonus",   "OTMultiplierMenu", "RecordBtn", "CancelBtn"};
    EXPECT_EQ(focusOrder, expected);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(block.readBoolean(0));
    EXPECT_EQ(frameTypes(), (QStringList{"JOB_", "JOB_", "NOTE", "TIME"}));

    expectNightEntryStored(card->ID(), 1.0f, "Zeta Works", "Night inventory");
}

// Typed into the window's first focus and left with a click: the completed
// label takes the job's own case.
TEST_F(TimeCardRecordTest, LeavingTheJobFieldGivesTheTypedJobItsOwnCase)
{
    job("Acme", 12.5);
    auto card = fx.doc->NewTimeCard();
    card->Job = -1;
    auto w = editor(card);
    runModal(w, [&](fw::Window&) {
        ASSERT_EQ(w->Focus(), &w->EditJob());
        hrvtest::type("acm");
        EXPECT_EQ(w->EditJob().Text().toLower(), "acme");
        clickInto(w->EditNote());
        EXPECT_EQ(w->EditJob().Text(), "Acme");
        EXPECT_EQ(w->EditPayRate().Text(), "$12.50");
        w->CancelBtn().Push();
    });
}

TEST_F(TimeCardRecordTest, RecordStoresTheFieldsAndAppendsJobNoteEntryInThatOrder)
{
    auto card = fx.doc->NewTimeCard();
    auto w = editor(card);
    runModal(w, [&](fw::Window&) {
        w->EditJob().SetText("Night Shift");
        w->EditDate().setValue(QVariant::fromValue(fw::Date(2024, 3, 14)));
        w->EditStart().setValue(QVariant::fromValue(fw::Date(2024, 1, 1, 22, 0)));
        w->EditEnd().setValue(QVariant::fromValue(fw::Date(2024, 1, 1, 6, 0)));
        w->EditOvertime().setValue(qint64(5445)); // 1 h 30 min 45 s
        w->OTMultiplierMenu().SetListIndex(3);
        w->EditNote().SetText("Inventory");
        w->RecordBtn().Push();
    });
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(block.readBoolean(0));
    EXPECT_FALSE(block.readBoolean(1));
    EXPECT_EQ(block.readInt32(2), 0);
    EXPECT_EQ(frameTypes(), (QStringList{"JOB_", "NOTE", "TIME"}));

    const qint64 id = card->ID();
    ASSERT_NO_FATAL_FAILURE(expectNightEntryStored(id, 2.5f, "Night Shift", "Inventory"));
    // A fresh entry's values became the job's last values.
    auto j = fx.doc->GetJobList()->jobByIDMatch(fx.doc->GetTimeCard(id)->Job);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->LastStart.TotalSeconds(), at(2024, 3, 14, 22, 0));
    EXPECT_EQ(j->LastEnd.TotalSeconds(), at(2024, 3, 15, 6, 0));
}

TEST_F(TimeCardRecordTest, SpansAcrossMidnightAndMonthEnd)
{
    struct Case {
        const char* name;
        fw::Date day;
        int sh, sm, eh, em;
        double end;
    };
    const Case cases[] = {
        {"same time", fw::Date(2024, 3, 14), 9, 0, 9, 0, at(2024, 3, 14, 9, 0)},
        {"one minute short", fw::Date(2024, 3, 14), 9, 0, 8, 59, at(2024, 3, 15, 8, 59)},
        {"month's last day", fw::Date(2024, 1, 31), 23, 30, 0, 30, at(2024, 2, 1, 0, 30)},
    };
    auto acme = job("Acme");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = fx.doc->NewTimeCard();
        card->Job = acme->ID();
        auto w = editor(card);
        w->EditDate().setValue(QVariant::fromValue(c.day));
        w->EditStart().setValue(QVariant::fromValue(fw::Date(2000, 1, 1, c.sh, c.sm)));
        w->EditEnd().setValue(QVariant::fromValue(fw::Date(2000, 1, 1, c.eh, c.em)));
        w->RecordBtn_Action();
        EXPECT_FALSE(w->IsOpen());
        EXPECT_EQ(card->EndTime.TotalSeconds(), c.end);
    }
}

TEST_F(TimeCardRecordTest, OnlyAFreshEntryUpdatesItsJob)
{
    auto acme = job("Acme", 10);
    // Stored entry: the job's last values stay.
    auto stored = fx.addEntry(acme->ID(), at(2024, 3, 1, 10, 0), at(2024, 3, 1, 11, 0), 0, 30);
    const QByteArray jobBytes = acme->Data.constData() ? QByteArray(acme->Data.constData(), int(acme->Data.Size())) : QByteArray();
    auto w = editor(stored);
    w->RecordBtn_Action();
    EXPECT_EQ(acme->LastRate, 10);
    EXPECT_EQ(QByteArray(acme->Data.constData(), int(acme->Data.Size())), jobBytes);
    // A fresh entry whose values equal the job's writes no job.
    auto fresh = fx.doc->NewTimeCard();
    fresh->Job = acme->ID();
    auto w2 = editor(fresh);
    w2->RecordBtn_Action();
    EXPECT_FALSE(w2->IsOpen());
    EXPECT_EQ(count("JOB_"), 1);
    // One that changes the rate writes the job with it.
    auto fresh2 = fx.doc->NewTimeCard();
    fresh2->Job = acme->ID();
    auto w3 = editor(fresh2);
    w3->EditPayRate().setValue(15.0);
    w3->RecordBtn_Action();
    fx.doc = fx.reopen(fx.doc);
    EXPECT_EQ(fx.doc->GetJobList()->jobByIDMatch(acme->ID())->LastRate, 15);
}

TEST_F(TimeCardRecordTest, CancelAndEscapeLeaveTheFileAsItWas)
{
    job("Acme");
    const QByteArray before = hrvtest::readFile(fx.path());
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        block.writeBoolean(0, false);
        auto card = fx.doc->NewTimeCard();
        auto w = editor(card);
        runModal(w, [&](fw::Window&) {
            w->EditJob().SetText("Something new");
            w->EditNote().SetText("typed");
            if (escape) {
                clickInto(w->EditDate());
                hrvtest::key(Qt::Key_Escape);
            } else {
                w->CancelBtn().Push();
            }
        });
        EXPECT_FALSE(w->IsOpen());
        EXPECT_TRUE(block.readBoolean(0));
        EXPECT_EQ(w->DoShowWithin(parent.get()), false);
    }
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
}

TEST_F(TimeCardRecordTest, EmptyJobFieldBeepsAndStaysOpen)
{
    auto card = fx.doc->NewTimeCard();
    auto w = editor(card);
    block.writeBoolean(0, true);
    const QByteArray before = hrvtest::readFile(fx.path());
    w->EditJob().SetText("");
    w->RecordBtn_Action();
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(fx.messages.texts, QStringList{"You must select a job before clicking record."});
    EXPECT_FALSE(block.readBoolean(0));
    EXPECT_EQ(hrvtest::readFile(fx.path()), before);
    w->CancelBtn_Action();
    EXPECT_TRUE(block.readBoolean(0));
}

TEST_F(TimeCardRecordTest, EachArrowStepsItsOwnFieldAndLeavesTheFocus)
{
    // A job with overtime, so that the overtime arrows are shown.
    auto acme = job("Acme", 10, true);
    auto card = fx.doc->NewTimeCard();
    card->Job = acme->ID();
    auto w = editor(card);
    // A click on the upper (Up) or lower (Down) half of a pair of arrows.
    auto clickArrow = [](fw::UpDownArrows& arrows, bool up) {
        const QWidget* widget = arrows.Widget();
        hrvtest::click(arrows, QPoint(widget->width() / 2,
                                      up ? widget->height() / 4 : widget->height() * 3 / 4));
    };
    runModal(w, [&](fw::Window&) {
        clickInto(w->EditNote());
        struct Case {
            fw::UpDownArrows* arrows;
            ICEditFormatField* field;
        };
        const Case cases[] = {{&w->LittleArrows1(), &w->EditDate()},
                              {&w->LittleArrows2(), &w->EditStart()},
                              {&w->LittleArrows3(), &w->EditEnd()},
                              {&w->LittleArrows4(), &w->EditUnpaid()},
                              {&w->OvertimeArrows(), &w->EditOvertime()}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field->Name().toStdString());
            ASSERT_TRUE(c.arrows->Visible());
            std::map<QString, QString> texts;
            for (const Case& o : cases)
                texts[o.field->Name()] = o.field->Text();
            clickArrow(*c.arrows, true);
            for (const Case& o : cases) {
                if (o.field == c.field)
                    EXPECT_NE(o.field->Text(), texts[o.field->Name()]);
                else
                    EXPECT_EQ(o.field->Text(), texts[o.field->Name()]);
            }
            clickArrow(*c.arrows, false);
            EXPECT_EQ(c.field->Text(), texts[c.field->Name()]);
            EXPECT_EQ(w->Focus(), &w->EditNote());
            EXPECT_TRUE(w->EditNote().HasFocus());
            EXPECT_FALSE(c.arrows->AcceptsFocus());
        }
        EXPECT_FALSE(w->JobMenu().AcceptsFocus());
        w->CancelBtn().Push();
    });
}

// A write failure at each commit of Record, then a press that succeeds:
// one job, one note, one entry in the file.
TEST_F(TimeCardRecordTest, AFailedCommitStopsRecordAndTheNextPressMakesNoSecondBlock)
{
    // Record's writes: new job, note, the job's last values, the entry.
    // Each block write does some writes of its own (journal, data); fail
    // the Nth write counted from the press for a range of N.
    int failures = 0;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        startOverWithEmptyFile();
        fx.messages.texts.clear();
        auto card = fx.doc->NewTimeCard();
        auto w = editor(card);
        w->EditJob().SetText("Fresh");
        w->EditNote().SetText("A note");
        w->EditPayRate().setValue(8.0);
        withWriteFailing(n, [&] { w->RecordBtn_Action(); });
        const bool failed = w->IsOpen();
        if (failed) {
            ++failures;
            EXPECT_FALSE(fx.messages.texts.isEmpty()) << "the store told the user";
            EXPECT_EQ(w->EditJob().Text(), "Fresh");
            EXPECT_EQ(w->EditNote().Text(), "A note");
            EXPECT_EQ(card->Note, 0);
            EXPECT_EQ(card->Rate, 0);
            w->RecordBtn_Action();
        }
        EXPECT_FALSE(w->IsOpen());
        const qint64 id = card->ID();
        fx.doc = fx.reopen(fx.doc);
        EXPECT_EQ(fx.doc->GetJobList()->Item.size(), 1u);
        EXPECT_EQ(fx.doc->GetNoteList()->Item.size(), 1u);
        auto back = fx.doc->GetTimeCard(id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Rate, 8);
        EXPECT_EQ(fx.doc->GetNoteList()->noteByIDMatch(back->Note)->Text, "A note");
        if (!failed)
            break; // past the last write of Record
    }
    // The job, the note and the entry each failed at least once.
    EXPECT_GE(failures, 3);
}

TEST_F(TimeCardRecordTest, AFailedCommitOfAStoredEntryPutsBackItsStoredValues)
{
    auto acme = job("Acme");
    auto stored = fx.addEntry(acme->ID(), at(2024, 3, 1, 10, 0), at(2024, 3, 1, 11, 0), 0, 30);
    auto w = editor(stored);
    w->EditPayRate().setValue(45.0);
    w->EditNote().SetText("later");
    // The note appends; fail the entry's rewrite by failing every write
    // after the note's.
    for (int n = 1; n <= 8; ++n) {
        withWriteFailing(n, [&] { w->RecordBtn_Action(); });
        if (!w->IsOpen())
            break;
        EXPECT_EQ(stored->Rate, 30);
        EXPECT_FALSE(stored->isChanged());
    }
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(stored->Rate, 45);
}

// In a file open for reading only (here damaged on a read-only medium, so
// the salvage lives in memory), each press of Record says why nothing was
// saved, and the editor stays open with what was typed.
TEST_F(TimeCardRecordTest, RecordInAFileOpenForReadingOnlySaysWhyAndKeepsWhatWasTyped)
{
    job("Acme");
    fx.doc->Close();
    {
        QFile f(fx.path());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray("\x05\0\0\0X", 5)); // a frame too short to be one
    }
    fw::IOFaults::FailWriteOpens(EROFS);
    fx.doc = std::make_shared<HRVDocument>();
    const bool opened = fx.doc->Open(fx.file());
    fw::IOFaults::Reset();
    ASSERT_TRUE(opened);
    ASSERT_EQ(fx.messages.texts.size(), 1); // the damage, told at the opening
    fx.messages.texts.clear();
    const QByteArray bytes = hrvtest::readFile(fx.path());

    auto w = editor(fx.doc->NewTimeCard());
    runModal(w, [&](fw::Window&) {
        hrvtest::type("Acme");
        clickInto(w->EditNote());
        hrvtest::type("Kept as typed");
        for (qsizetype press = 1; press <= 2; ++press) {
            hrvtest::click(w->RecordBtn());
            EXPECT_TRUE(hrvtest::waitFor([&] { return fx.messages.texts.size() == press; }));
            EXPECT_TRUE(w->IsOpen());
        }
        EXPECT_EQ(w->EditJob().Text(), "Acme");
        EXPECT_EQ(w->EditNote().Text(), "Kept as typed");
        hrvtest::key(Qt::Key_Escape);
    });
    EXPECT_FALSE(w->IsOpen());
    const QString refused = "Horavel cannot save changes to " + fx.path()
                            + ": it is open for reading only (Read-only file system).";
    EXPECT_EQ(fx.messages.texts, QStringList({refused, refused}));
    EXPECT_EQ(hrvtest::readFile(fx.path()), bytes);
}

TEST_F(TimeCardRecordTest, ClearingTheNoteTakesItOffTheEntry)
{
    auto acme = job("Acme");
    auto note = fx.doc->NewNote();
    note->Text = "old";
    ASSERT_TRUE(note->DoCommit());
    auto stored = fx.addEntry(acme->ID(), at(2024, 3, 1, 10, 0), at(2024, 3, 1, 11, 0));
    stored->Note = note->ID();
    ASSERT_TRUE(stored->DoCommit());
    auto w = editor(stored);
    EXPECT_EQ(w->EditNote().Text(), "old");
    w->EditNote().SetText("");
    w->RecordBtn_Action();
    const qint64 id = stored->ID();
    fx.doc = fx.reopen(fx.doc);
    EXPECT_EQ(fx.doc->GetTimeCard(id)->Note, 0);
    EXPECT_EQ(editor(fx.doc->GetTimeCard(id))->EditNote().Text(), "");
}

TEST_F(TimeCardRecordTest, JobAndNoteFieldsStopAtTheirByteLimits)
{
    auto card = fx.doc->NewTimeCard();
    auto w = editor(card);
    QString shown;
    runModal(w, [&](fw::Window&) {
        struct Case {
            ICEditField* field;
            QString typed;
            int bytes;
        };
        const Case cases[] = {
            {&w->EditJob(), QString(40, 'a'), 31},
            {&w->EditJob(), QString(20, QChar(0xE9)), 30}, // two bytes each: 15 fit
            {&w->EditNote(), QString(300, 'n'), 255},
            {&w->EditNote(), QString(200, QChar(0xE9)), 254},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field->Name().toStdString());
            clickInto(*c.field);
            c.field->SetText("");
            hrvtest::type(c.typed);
            EXPECT_EQ(c.field->Text().toUtf8().size(), c.bytes);
            // Pasting stops at the limit as well.
            c.field->SetText("");
            QGuiApplication::clipboard()->setText(c.typed);
            hrvtest::key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_GT(c.field->Text().size(), 0) << "pasted";
            EXPECT_LE(c.field->Text().toUtf8().size(), c.bytes);
        }
        // The label stored is the label shown.
        clickInto(w->EditJob());
        w->EditJob().SetText("");
        hrvtest::type(QString(20, QChar(0xE9)));
        shown = w->EditJob().Text();
        w->RecordBtn().Push();
    });
    EXPECT_FALSE(w->IsOpen());
    fx.doc = fx.reopen(fx.doc);
    EXPECT_EQ(fx.doc->GetJobList()->Item.at(0)->Label, shown);
}

// A line break or tab pasted into the job or the note field comes in as
// a space, as the field shows it: Record stores the one line shown.
TEST_F(TimeCardRecordTest, ALineBreakOrTabPastedIntoTheJobOrNoteIsStoredAsTheSpaceShown)
{
    auto card = fx.doc->NewTimeCard();
    card->Job = -1;
    auto w = editor(card);
    runModal(w, [&](fw::Window&) {
        const auto paste = [](ICEditField& field, const QString& text) {
            clickInto(field);
            field.SetText("");
            QGuiApplication::clipboard()->setText(text);
            hrvtest::key(Qt::Key_V, Qt::ControlModifier);
        };
        paste(w->EditJob(), "Acme\tWorks");
        paste(w->EditNote(), "Gate code 4411\nAsk for Maria");
        EXPECT_EQ(w->EditJob().Text(), "Acme Works");
        EXPECT_EQ(w->EditNote().Text(), "Gate code 4411 Ask for Maria");
        EXPECT_EQ(w->EditNote().LineEdit()->displayText(), w->EditNote().Text());
        hrvtest::key(Qt::Key_Return);
    });
    EXPECT_FALSE(w->IsOpen());
    fx.doc = fx.reopen(fx.doc);
    auto back = fx.doc->GetTimeCard(card->ID());
    ASSERT_NE(back, nullptr);
    auto job = fx.doc->GetJobList()->jobByIDMatch(back->Job);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->Label, "Acme Works");
    auto note = fx.doc->GetNoteList()->noteByIDMatch(back->Note);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text, "Gate code 4411 Ask for Maria");
}

} // namespace
} // namespace entrytest
