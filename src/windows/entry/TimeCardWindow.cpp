/*
 * Builds and runs the time card editor. The constructor lays out the controls and binds each
 * handler. editTimeCard copies one entry, and its document's job and note lists, into the fields.
 * While the entry has never been written, the job field and the job menu refill the rate, break
 * and times from that job's last values. Record finds or makes the job, writes or reuses the note,
 * folds the fields back into the entry and commits the job, the note and the entry in turn. When
 * any of those commits fails, it puts the entry back and stays open. OnClose drops the references
 * the editor took from its caller and its document.
 */
#include "windows/entry/TimeCardWindow.h"

#include "controls/fields/FieldValue.h"
#include "controls/fields/ICAutoCompleteList.h"
#include "controls/fields/ICEditCurrencyFormatter.h"
#include "controls/fields/ICEditDateFormatter.h"
#include "controls/fields/ICEditTimeFormatter.h"
#include "controls/fields/ICEditTimeLengthFormatter.h"
#include "fw/core/Format.h"
#include "fw/core/MessageService.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Services.h"
#include "model/HRVDocument.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVTimerBlock.h"

#include <cmath>

namespace {

// Opens hidden as a sheet with no close box, so the user ends it through Record or Cancel, and
// each of those calls Close.
const fw::WindowLayout kWindow = {
    .title = "Edit Time Card",
    .width = 450,
    .height = 344,
    .type = fw::Window::kSheet,
    .closeBox = false,
    .minimizeBox = true,
    .placement = fw::Placement::kMainScreen,
    .visible = false,
};

// Labels are right-aligned; every edit field starts empty.
const QVariant kRight = 3;
const QVariant kCentre = 2;
// Bytes the job and note slots of the data file hold.
constexpr int kJobLabelBytes = 31;
constexpr int kNoteBytes = 255;

// The layout as control records. tabIndex sets the keyboard order, so the edit fields run Job 0,
// Date 1, Start 2, End 3, Unpaid 4, Overtime 5, Note 6, Pay Rate 7, Bonus 8.
std::vector<fw::ControlRecord> controls()
{
    // Every formatted edit field is 22 high and starts empty; its formatter is installed later,
    // when the field fires Open.
    auto field = [](const char* name, int left, int top, int width, int tab, const char* tip) {
        return fw::ControlRecord{.name = name, .cls = "ICEditFormatField", .left = left, .top = top,
                                 .width = width, .height = 22, .tabIndex = tab, .helpTag = tip};
    };
    // Labels share one height and the right alignment; text is the caption shown.
    auto label = [](const char* name, int left, int top, int width, int tab, const char* text) {
        return fw::ControlRecord{.name = name, .cls = "Label", .left = left, .top = top,
                                 .width = width, .height = 20, .tabIndex = tab, .text = text,
                                 .settings = {{"TextAlignment", kRight}}};
    };
    // Every arrow pair sits at left 210, just right of the 104-wide fields that start at 102 (102
    // + 104 = 206); top picks the field row it steps.
    auto arrows = [](const char* name, int top, int tab) {
        return fw::ControlRecord{.name = name, .cls = "UpDownArrows", .left = 210, .top = top,
                                 .width = 13, .height = 23, .tabIndex = tab};
    };
    return {
        {.name = "JobMenu", .left = 314, .top = 14, .width = 25, .height = 22, .tabIndex = 1,
         .helpTag = "Choose from a list of jobs", .settings = {{"MenuStyle", 1}},
         .make = [] { return std::make_unique<HRVJobBevelButtonMenu>(); }},
        label("StaticText5", 20, 15, 70, 2, "Job:"),
        {.name = "EditJob", .cls = "ICAutoCompleteEditField", .left = 102, .top = 14,
         .width = 208, .height = 22, .tabIndex = 0,
         .helpTag = "Select a job from the menu or enter a new job",
         .settings = {{"DontAutoComplete", false}, {"DontCorrectCase", false},
                      {"UseGuessBox", false}, {"LimitBytes", kJobLabelBytes}}},
        {.name = "RecordBtn", .cls = "PushButton", .left = 328, .top = 304, .width = 102,
         .height = 20, .tabIndex = 10, .text = "Record", .helpTag = "Save the changes",
         .settings = {{"Default", true}}},
        {.name = "CancelBtn", .cls = "PushButton", .left = 236, .top = 304, .width = 80,
         .height = 20, .tabIndex = 11, .text = "Cancel", .helpTag = "Discard the changes",
         .settings = {{"Cancel", true}}},
        {.name = "EditNote", .cls = "ICEditField", .left = 102, .top = 262, .width = 328,
         .height = 22, .tabIndex = 6, .helpTag = "Enter any comments about today",
         .settings = {{"LimitBytes", kNoteBytes}}},
        label("StaticText8", 20, 263, 70, 6, "Notes:"),
        {.name = "OTMultiplierMenu", .cls = "SearchableMenu", .left = 340, .top = 226,
         .width = 90, .height = 20, .tabIndex = 9,
         .text = "x1.0\nx1.5\nx2.0\nx2.5\nx3.0\nx3.5\nx4.0",
         .helpTag = "Select the rate your pay is multiplied when you work overtime",
         .settings = {{"ListIndex", 0}}},
        label("OvertimeRateLabel", 235, 227, 93, 9, "OT Rate:"),
        arrows("OvertimeArrows", 226, 10),
        field("EditOvertime", 102, 228, 104, 5, "Enter number of overtime hours worked today"),
        label("OvertimeLabel", 20, 227, 70, 12, "Overtime:"),
        label("StaticText7", 20, 192, 70, 13, "Unpaid:"),
        field("EditUnpaid", 102, 193, 104, 4, "Enter the amount of time of all your breaks"),
        arrows("LittleArrows4", 191, 15),
        arrows("LittleArrows3", 158, 16),
        field("EditEnd", 102, 159, 104, 3, "Enter the time you stopped working"),
        label("StaticText3", 20, 159, 70, 18, "End Time:"),
        label("StaticText2", 20, 125, 70, 19, "Start Time:"),
        field("EditStart", 102, 125, 104, 2, "Enter the time you started working"),
        arrows("LittleArrows2", 124, 21),
        arrows("LittleArrows1", 89, 22),
        field("EditDate", 102, 90, 104, 1, "Enter the date you worked"),
        label("StaticText1", 20, 90, 70, 24, "Date:"),
        {.name = "StaticText6", .cls = "Label", .left = 20, .top = 48, .width = 410,
         .height = 20, .tabIndex = 25, .text = "Edit the times & rates for this record...",
         .bold = true, .settings = {{"TextAlignment", kCentre}}},
        field("EditPayRate", 340, 89, 90, 7, "Enter your hourly rate"),
        label("StaticText4", 235, 89, 73, 27, "Pay Rate:"),
        [&] {
            // The second member of the StaticPayExtra set: r.index 1 is the index that
            // StaticPayExtra(1) looks it up by.
            fw::ControlRecord r = label("StaticPayExtra", 235, 124, 73, 28, "Bonus:");
            r.index = 1;
            return r;
        }(),
        field("EditBonus", 340, 123, 90, 8, "Enter any bonus money you earned (non-overtime)"),
    };
}

// Hands the field a new formatter of the given type; each Open replaces the one installed before.
template <class Formatter>
void installFormatter(ICEditFormatField& field)
{
    field.setFormatter(std::make_shared<Formatter>());
}

// Turns a field value into a whole number for the qint64 slots. An empty or unreadable value gives
// 0, as do NaN, infinities and any magnitude of 9.2e18 or more; that keeps the cast inside
// qint64's range. The fraction is cut toward zero, so 90.9 becomes 90 and -90.9 becomes -90.
qint64 wholeNumber(const QVariant& value)
{
    const double v = FieldValue::ToNumber(value).value_or(0);
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        return 0;
    return qint64(v);
}

} // namespace

// Only wiring happens here: values come later from editTimeCard, and each formatted field gets its
// formatter when its Open fires.
TimeCardWindow::TimeCardWindow() : fw::Window(kWindow, controls())
{
    JobMenu().Changed = [this](const QString& text) { JobMenu_Changed(text); };
    EditJob().TextChange = [this] { EditJob_TextChange(); };
    EditJob().KeyDown = [this](const QString& key) { return EditJob_KeyDown(key); };
    RecordBtn().Action = [this] { RecordBtn_Action(); };
    CancelBtn().Action = [this] { CancelBtn_Action(); };

    EditDate().Open = [this] { installFormatter<ICEditDateFormatter>(EditDate()); };
    EditStart().Open = [this] { installFormatter<ICEditTimeFormatter>(EditStart()); };
    EditEnd().Open = [this] { installFormatter<ICEditTimeFormatter>(EditEnd()); };
    EditUnpaid().Open = [this] { installFormatter<ICEditTimeLengthFormatter>(EditUnpaid()); };
    EditOvertime().Open = [this] { installFormatter<ICEditTimeLengthFormatter>(EditOvertime()); };
    EditPayRate().Open = [this] { installFormatter<ICEditCurrencyFormatter>(EditPayRate()); };
    EditBonus().Open = [this] { installFormatter<ICEditCurrencyFormatter>(EditBonus()); };

    // Each arrow pair steps the field on its left; the focus stays put.
    auto step = [this](fw::UpDownArrows& arrows, ICEditFormatField& (TimeCardWindow::*field)() const) {
        // The accessor runs through the member pointer at each click, so the arrows reach whatever
        // field the window holds under that name.
        arrows.Up = [this, field] { (this->*field)().Increment(); };
        arrows.Down = [this, field] { (this->*field)().Decrement(); };
    };
    step(LittleArrows1(), &TimeCardWindow::EditDate);
    step(LittleArrows2(), &TimeCardWindow::EditStart);
    step(LittleArrows3(), &TimeCardWindow::EditEnd);
    step(LittleArrows4(), &TimeCardWindow::EditUnpaid);
    step(OvertimeArrows(), &TimeCardWindow::EditOvertime);
}

// A null card leaves the fields as they are and the lists unset, so JobMenu_Changed and
// EditJob_TextChange then do nothing.
void TimeCardWindow::editTimeCard(const HRVTimeCardPtr& card)
{
    mCard = card;
    if (!mCard)
        return;
    HRVDocument* doc = static_cast<HRVDocument*>(mCard->Document());
    // After this, mJobList is never null; BuildJobMenu, the job handlers and Record all rely on
    // that. With no document the list is empty, so no job matches.
    mJobList = doc ? doc->GetJobList() : std::make_shared<HRVJobList>();

    // Date and Start both take StartTime: the date field shows its day and the start field its
    // time. Record joins the two again.
    EditDate().setValue(FieldValue::FromDate(mCard->StartTime));
    EditStart().setValue(FieldValue::FromDate(mCard->StartTime));
    EditEnd().setValue(FieldValue::FromDate(mCard->EndTime));
    EditPayRate().setValue(mCard->Rate);
    EditBonus().setValue(mCard->Bonus);
    EditUnpaid().setValue(mCard->Unpaid);
    // Overtime is held as hours and minutes but shown as seconds: 1 h 30 min gives 5400.
    EditOvertime().setValue(mCard->OTHours * 3600 + mCard->OTMinutes * 60);

    // The rows are written with ".", so the search is too, whatever the locale.
    OTMultiplierMenu().SelectBySearch("x" + fw::Format(double(mCard->OTMultiplier), "0.0"));
    // When no row matches the multiplier, the menu falls back to its first row, x1.0.
    if (OTMultiplierMenu().ListIndex() < 0)
        OTMultiplierMenu().SetListIndex(0);

    // Runs after the fields are set from the entry, so for a new entry the job's last rate, break
    // and times from setupForJob replace the entry's own.
    BuildJobMenu();
    LoadNote();
    EditJob().SelectAll();
    // With no job at all, the field offers a placeholder label, and Record then makes a job under
    // that label through findOrMakeJob.
    if (mJobList->Item.empty()) {
        EditJob().SetText(QStringLiteral("Untitled Job"));
        EditJob().SelectAll();
    }
}

// Answers mResult once ShowModalWithin returns; Record sets it true and Cancel sets it false.
bool TimeCardWindow::DoShowWithin(fw::Window* parent)
{
    ShowModalWithin(parent);
    return mResult;
}

// Only enabled jobs become menu rows and autocomplete phrases. The entry's own job is looked up in
// the full list, so an entry whose job is disabled still shows its label. The field gets the
// phrase list only after its text is set.
void TimeCardWindow::BuildJobMenu()
{
    auto list = std::make_shared<ICAutoCompleteList>();
    JobMenu().AutoCompleteList = list;
    for (const HRVJobPtr& job : mJobList->Item) {
        if (job->Disabled)
            continue;
        JobMenu().AddRow(job->Label);
        list->addPhrase(job->Label);
    }
    // Disabled jobs count: with one enabled and one disabled job the single
    // row can still be chosen.
    JobMenu().SetEnabled(mJobList->Item.size() >= 2);

    if (HRVJobPtr job = mJobList->jobByIDMatch(mCard->Job)) {
        EditJob().SetText(job->Label);
        setupForJob(job);
    } else {
        // No matching job empties the field, so Record asks for a job before it stores anything.
        EditJob().SetText(QString());
    }
    EditJob().setDataSource(list);
}

// Leaves the note field untouched when the entry has no matching note.
void TimeCardWindow::LoadNote()
{
    HRVDocument* doc = static_cast<HRVDocument*>(mCard->Document());
    mNoteList = doc ? doc->GetNoteList() : std::make_shared<HRVNoteList>();
    if (HRVNoteBlockPtr note = mNoteList->noteByIDMatch(mCard->Note))
        EditNote().SetText(note->Text);
}

// True for an entry never written (Pointer still kUnset) or one flagged isNew; a null card counts
// as not new.
bool TimeCardWindow::isNewCard() const
{
    return mCard && (mCard->Pointer == HRVBlock::kUnset || mCard->isNew);
}

// For a new entry, the job's last rate, break and span fill the fields; for a stored entry, only
// the menu selection and the overtime controls follow the job. The overtime label, field, arrows,
// rate label and multiplier menu show only when the job calculates overtime. Record reads the
// overtime field and the multiplier whether they are shown or not.
void TimeCardWindow::setupForJob(const HRVJobPtr& job)
{
    if (!job)
        return;
    if (isNewCard()) {
        EditPayRate().setValue(job->LastRate);
        EditUnpaid().setValue(job->LastUnpaid);
        // The running timer keeps the span it measured.
        if (!dynamic_cast<HRVTimerBlock*>(mCard.get())) {
            EditEnd().setValue(FieldValue::FromDate(job->LastEnd));
            EditStart().setValue(FieldValue::FromDate(job->LastStart));
        }
    }
    JobMenu().SelectBySearch(EditJob().Text());
    const bool ot = job->CalculateOvertime;
    OvertimeLabel().SetVisible(ot);
    EditOvertime().SetVisible(ot);
    OvertimeArrows().SetVisible(ot);
    OvertimeRateLabel().SetVisible(ot);
    OTMultiplierMenu().SetVisible(ot);
}

float TimeCardWindow::getMultiplier() const
{
    // Drops the leading x from the row text: x1.5 gives 1.5.
    return float(fw::Val(OTMultiplierMenu().Text().mid(1)));
}

// The chosen row's text becomes the job label; a label with no job match only fills the field.
void TimeCardWindow::JobMenu_Changed(const QString& text)
{
    EditJob().SetText(text);
    EditJob().SelectAll();
    if (!mJobList)
        return;
    if (HRVJobPtr job = mJobList->jobByLabelMatch(text))
        setupForJob(job);
}

void TimeCardWindow::EditJob_TextChange()
{
    const QString text = EditJob().Text();
    if (text.isEmpty() || !mJobList)
        return;
    // mSelectedJob is the job that typing last matched. Typing Acme matches and fills the fields.
    // Acme2 matches nothing and clears mSelectedJob, keeping the fields. Erasing back to Acme
    // matches again and refills them, replacing what was typed for a new entry.
    HRVJobPtr job = mJobList->jobByLabelMatch(text);
    // The same job matched again: the user's edits since stay.
    if (job && job == mSelectedJob)
        return;
    mSelectedJob = job;
    if (job)
        setupForJob(job);
}

bool TimeCardWindow::EditJob_KeyDown(const QString& key)
{
    (void)key;
    return false;
}

// A snapshot of the members Record overwrites, with the times as total seconds.
TimeCardWindow::CardValues TimeCardWindow::valuesOf(const HRVTimeCard& card)
{
    return {card.Job,  card.Note, card.Unpaid, card.OTHours, card.OTMinutes,
            card.StartTime.TotalSeconds(), card.EndTime.TotalSeconds(),
            card.Rate, card.Bonus, card.OTMultiplier};
}

// Writes back each member that valuesOf took, in the same shape.
void TimeCardWindow::restore(HRVTimeCard& card, const CardValues& v)
{
    card.Job = v.Job;
    card.Note = v.Note;
    card.Unpaid = v.Unpaid;
    card.OTHours = v.OTHours;
    card.OTMinutes = v.OTMinutes;
    card.StartTime.SetTotalSeconds(v.Start);
    card.EndTime.SetTotalSeconds(v.End);
    card.Rate = v.Rate;
    card.Bonus = v.Bonus;
    card.OTMultiplier = v.OTMultiplier;
}

void TimeCardWindow::undoCard(const CardValues& before)
{
    // A stored entry takes back what the file holds; one never written
    // takes back what it held when Record began.
    if (mCard->Pointer != HRVBlock::kUnset)
        mCard->DoRollback();
    else
        restore(*mCard, before);
}

// Answers the job for the typed label and sets failed when its commit fails. It tries, in order: a
// job in the list whose label matches; the job an earlier failed press made, committed again when
// never written or changed; and a new job named after the text, with the new-job overtime
// settings. The new job is remembered before its commit, so a failed commit leaves it for the next
// press rather than making a second one. The answer is null only when the entry has no document.
HRVJobPtr TimeCardWindow::findOrMakeJob(bool& failed)
{
    failed = false;
    const QString text = EditJob().Text();
    if (HRVJobPtr job = mJobList->jobByLabelMatch(text))
        return job;
    // The job an earlier, failed press made for this label.
    if (mMadeJob && fw::TextEquals(mMadeJobText, text)) {
        if (mMadeJob->Pointer == HRVBlock::kUnset || mMadeJob->isChanged())
            failed = !mMadeJob->DoCommit();
        return mMadeJob;
    }
    auto* doc = static_cast<HRVDocument*>(mCard->Document());
    // Without a document nothing can be made, and failed tells Record to stop.
    if (!doc) {
        failed = true;
        return nullptr;
    }
    HRVJobPtr job = doc->NewJob();
    job->Label = text;
    job->SetNewJobOvertime();
    mMadeJob = job;
    mMadeJobText = text;
    failed = !job->DoCommit();
    return job;
}

// The order is the job, the note, the fields into the entry, the job's last values and then the
// entry. Any step may stop Record. Every return after the snapshot that follows a changed entry
// first runs undoCard, so no half-stored entry stays in memory.
void TimeCardWindow::RecordBtn_Action()
{
    mResult = true;
    // Byte 0 false tells the caller that Record, not Cancel, acted; an empty block is left as it
    // is.
    if (CancelClicked)
        CancelClicked.writeBoolean(0, false);
    // An empty job label stops Record before anything changes, and the window stays open.
    if (EditJob().Text().isEmpty()) {
        fw::Beep();
        fw::MsgBox(QStringLiteral("You must select a job before clicking record."));
        return;
    }
    if (!mCard)
        return;

    // Each commit reports its own failure; Record then stops with the
    // window open, and nothing it stored in memory stays unwritten.
    const CardValues before = valuesOf(*mCard);
    bool failed = false;
    HRVJobPtr job = findOrMakeJob(failed);
    if (failed || !job)
        return;
    // Set before the note and entry commits, so a later failure must undo it too, which undoCard
    // does.
    mCard->Job = job->ID();

    const QString noteText = EditNote().Text();
    if (!noteText.isEmpty()) {
        // The entry's own note is edited in place. Without one, the note a failed earlier press
        // made is reused, and only when there is none is a new note made.
        HRVNoteBlockPtr note = mNoteList->noteByIDMatch(mCard->Note);
        if (!note) {
            if (!mMadeNote)
                mMadeNote = static_cast<HRVDocument*>(mCard->Document())->NewNote();
            note = mMadeNote;
        }
        note->Text = noteText;
        // A stored note whose commit failed takes back its disk text; a note never written keeps
        // the typed text for the next press.
        if (!note->DoCommit()) {
            if (note->Pointer != HRVBlock::kUnset)
                note->DoRollback();
            undoCard(before);
            return;
        }
        mCard->Note = note->ID();
    } else {
        // A cleared note field takes the note off the entry; the note block
        // stays in the file as the notes of deleted entries do.
        mCard->Note = 0;
    }

    // An unreadable field keeps the entry's own value, and seconds are dropped. With start 22:00
    // and end 06:00 on one day, the start is later than the end, so the end moves to the next day
    // and the span is 8 hours. Equal times stay a zero span.
    const fw::Date day = FieldValue::ToDate(EditDate().getValue()).value_or(mCard->StartTime);
    const fw::Date startTime = FieldValue::ToDate(EditStart().getValue()).value_or(mCard->StartTime);
    const fw::Date endTime = FieldValue::ToDate(EditEnd().getValue()).value_or(mCard->EndTime);
    fw::Date start(day.Year(), day.Month(), day.Day(), startTime.Hour(), startTime.Minute(), 0);
    fw::Date end(day.Year(), day.Month(), day.Day(), endTime.Hour(), endTime.Minute(), 0);
    if (start.TotalSeconds() > end.TotalSeconds())
        end.SetDay(end.Day() + 1);
    mCard->StartTime.SetTotalSeconds(start.TotalSeconds());
    mCard->EndTime.SetTotalSeconds(end.TotalSeconds());

    // An empty or unreadable money field stores 0.
    mCard->Bonus = FieldValue::ToNumber(EditBonus().getValue()).value_or(0);
    mCard->Unpaid = wholeNumber(EditUnpaid().getValue());
    mCard->Rate = FieldValue::ToNumber(EditPayRate().getValue()).value_or(0);
    const qint64 ot = wholeNumber(EditOvertime().getValue());
    // Overtime seconds are split up: 5400 gives 1 hour and (5400 / 60) % 60 = 30 minutes; seconds
    // under a minute are dropped.
    mCard->OTHours = ot / 3600;
    mCard->OTMinutes = (ot / 60) % 60;
    mCard->OTMultiplier = getMultiplier();

    // Only an entry never written sets its job's last values.
    if (mCard->Pointer == HRVBlock::kUnset) {
        job->LastRate = mCard->Rate;
        job->LastStart.SetTotalSeconds(mCard->StartTime.TotalSeconds());
        job->LastEnd.SetTotalSeconds(mCard->EndTime.TotalSeconds());
        job->LastUnpaid = mCard->Unpaid;
        // The job is committed only when these values changed it; a failed commit rolls back the
        // job and the entry.
        if (job->isChanged() && !job->DoCommit()) {
            job->DoRollback();
            undoCard(before);
            return;
        }
    }

    // Success closes the window; a failure leaves everything typed for another press.
    if (!mCard->DoCommit()) {
        undoCard(before);
        return;
    }
    Close();
}

void TimeCardWindow::CancelBtn_Action()
{
    // Byte 0 true marks Cancel; nothing typed reaches the entry or its job.
    mResult = false;
    if (CancelClicked)
        CancelClicked.writeBoolean(0, true);
    Close();
}

// Drops the caller's window, its result block and the entry and lists, so the closed editor keeps
// none of these alive; the made job and note stay with the window.
void TimeCardWindow::OnClose()
{
    Owner = nullptr;
    CancelClicked = fw::MemoryBlock();
    mCard.reset();
    mJobList.reset();
    mNoteList.reset();
}
