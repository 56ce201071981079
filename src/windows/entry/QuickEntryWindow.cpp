/*
 * A modal sheet that records one time card for a job from a number of minutes, counted forward
 * from now or back to now, with an optional note. DoQuickEntry fills the job and minute lists,
 * shows the window within its parent and returns mResult, which Save sets only after the time card
 * commits. Save keeps the job, time card and note it makes (mMadeJob, mMadeEntry, mMadeNote)
 * across failed tries, so a second press reuses them rather than making more. In the minutes
 * field, "+" or "=" adds 15 and "-" takes away 15.
 */
#include "windows/entry/QuickEntryWindow.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Date.h"
#include "fw/core/MessageService.h"
#include "fw/core/TextFunctions.h"
#include "model/HRVJobList.h"

#include <cmath>
#include <optional>

namespace {

const fw::WindowLayout kWindow = {
    .title = "Quick Entry",
    .width = 550,
    .height = 125,
    .type = fw::Window::kSheet,
    .closeBox = true,
    .minimizeBox = true,
    .resizable = true,
    .visible = false,
};

constexpr fw::EdgeLocks kLeftTop{};
// kAcross holds the left, top and right edges, so the note field and its label widen with the
// window; kRightTop keeps the buttons at the right edge.
constexpr fw::EdgeLocks kAcross{.left = true, .top = true, .right = true};
constexpr fw::EdgeLocks kRightTop{.left = false, .top = true, .right = true};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "jobField", .cls = "ComboBox", .left = 20, .top = 38, .width = 141, .height = 20,
     .locks = kLeftTop, .tabIndex = 0, .settings = {{"AutoComplete", true}, {"LimitBytes", 31}}},
    {.name = "StaticText1", .cls = "Label", .left = 20, .top = 14, .width = 100, .height = 20,
     .text = "Job"},
    {.name = "StaticText2", .cls = "Label", .left = 173, .top = 14, .width = 100, .height = 20,
     .text = "Minutes"},
    {.name = "timeField", .cls = "ComboBox", .left = 173, .top = 38, .width = 100, .height = 20,
     .tabIndex = 1, .settings = {{"AutoComplete", true}}},
    {.name = "StaticText3", .cls = "Label", .left = 285, .top = 14, .width = 76, .height = 20,
     .locks = kAcross, .text = "Note"},
    {.name = "actionButton", .cls = "PushButton", .left = 450, .top = 85, .width = 80,
     .height = 20, .locks = kRightTop, .tabIndex = 5, .text = "Save",
     .settings = {{"Default", true}}},
    {.name = "cancelButton", .cls = "PushButton", .left = 358, .top = 85, .width = 80,
     .height = 20, .locks = kRightTop, .tabIndex = 6, .text = "Cancel",
     .settings = {{"Cancel", true}}},
    {.name = "startingNowOption", .cls = "RadioButton", .left = 20, .top = 85, .width = 112,
     .height = 20, .tabIndex = 3, .text = "Starting Now", .settings = {{"Value", false}}},
    {.name = "endingNowOption", .cls = "RadioButton", .left = 144, .top = 85, .width = 105,
     .height = 20, .tabIndex = 4, .text = "Ending Now", .settings = {{"Value", true}}},
    {.name = "noteField", .cls = "TextField", .left = 285, .top = 38, .width = 245, .height = 22,
     .locks = kAcross, .tabIndex = 2, .settings = {{"LimitBytes", 255}}},
};

const QString kWholeMinutes = QStringLiteral("You must enter time in whole minutes.");
const QString kAtLeastOne = QStringLiteral("You must enter at least one minute.");
const QString kTooMany = QStringLiteral("The number of minutes is too large.");

// The text as a whole number cut toward zero (a text that is no number is
// 0); nothing when the number does not fit 64 bits.
std::optional<qint64> wholeMinutes(const QString& text)
{
    const double v = fw::CDbl(text);
    // 9.2e18 lies just under 2^63 (about 9.22e18), so the cast below cannot overflow; "1e19" or
    // "-1e19" gives nothing.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        return std::nullopt;
    // The cast cuts toward zero: "12.9" gives 12 and "-0.5" gives 0.
    return qint64(v);
}

// Whether a number that wholeMinutes cannot hold lies above the range
// (else below it).
bool aboveRange(const QString& text)
{
    return fw::CDbl(text) > 0;
}

// More minutes than the years 0000 to 9999 hold.
constexpr qint64 kMaxSpanMinutes = qint64(10000) * 366 * 24 * 60;

} // namespace

QuickEntryWindow::QuickEntryWindow() : fw::Window(kWindow, kControls)
{
    timeField().KeyDown = [this](const QString& key) { return timeField_KeyDown(key); };
    actionButton().Action = [this] { actionButton_Action(); };
    cancelButton().Action = [this] { cancelButton_Action(); };
}

HRVTimeCardPtr QuickEntryWindow::DoQuickEntry(fw::Window* parent, const HRVJobPtr& job)
{
    // With no document, the job list stays empty and Save does nothing.
    if (mDocument) {
        const HRVJobListPtr jobs = mDocument->GetJobList();
        for (const HRVJobPtr& j : jobs->Item) {
            jobField().AddRow(j->Label);
            fw::BackgroundTask();
        }
    }
    if (job)
        jobField().SetText(job->Label);
    // The rows are 15, 30, ... up to 150.
    for (int i = 1; i <= 10; ++i) {
        timeField().AddRow(fw::Str(15 * i));
        fw::BackgroundTask();
    }
    timeField().SetText(QStringLiteral("15"));
    ShowModalWithin(parent);
    return mResult;
}

bool QuickEntryWindow::timeField_KeyDown(const QString& key)
{
    const bool up = key == QLatin1String("=") || key == QLatin1String("+");
    const bool down = key == QLatin1String("-");
    if (!up && !down)
        return false;
    fw::ComboBox& field = timeField();
    const std::optional<qint64> n = wholeMinutes(field.Text());
    if (n) {
        // "40" with "-" gives 25, while "20" with "-" gives 15 rather than 5; "150" with "+" gives
        // 165.
        field.SetText(fw::Str(up ? *n + 15 : fw::Max<qint64>(*n - 15, 15)));
    } else if (aboveRange(field.Text())) {
        // A number past 64 bits cannot be stepped.
        fw::MsgBox(kTooMany);
    } else if (down) {
        // Far below 15: "-" gives 15 as for any small number; "+" leaves it.
        field.SetText(QStringLiteral("15"));
    }
    // The whole new text is selected, so the next digit typed replaces it.
    field.SetSelStart(0);
    field.SetSelLength(int(field.Text().size()));
    return true;
}

void QuickEntryWindow::actionButton_Action()
{
    if (!mDocument)
        return;
    const QString jobText = jobField().Text();
    HRVJobPtr job = mDocument->GetJobList()->jobByLabelMatch(jobText);

    const QString minutesText = timeField().Text();
    // "abc" stops here; "0.5" passes and is turned away below as less than one minute.
    if (!fw::IsNumeric(minutesText)) {
        fw::MsgBox(kWholeMinutes);
        return;
    }
    // One reading of the clock for both ends: the span is exactly m minutes.
    const fw::Date now;
    fw::Date start = now;
    fw::Date end = now;
    const std::optional<qint64> m = wholeMinutes(minutesText);
    if (!m) {
        fw::MsgBox(aboveRange(minutesText) ? kTooMany : kAtLeastOne);
        return;
    }
    // Fractions below one minute and negative numbers are cut toward zero, so "0.9" and "-5" both
    // come to this.
    if (*m < 1) {
        fw::MsgBox(kAtLeastOne);
        return;
    }
    if (*m > kMaxSpanMinutes) {
        fw::MsgBox(kTooMany);
        return;
    }
    // Starting now keeps the start at now and moves the end m minutes later; ending now moves the
    // start m minutes earlier.
    if (startingNowOption().Value()) {
        end.SetMinute(end.Minute() + *m);
    } else if (endingNowOption().Value()) {
        start.SetMinute(start.Minute() - *m);
    } else {
        fw::MsgBox(QStringLiteral("Invalid starting and ending settings."));
        return;
    }
    // A span that leaves the years 0000 to 9999 cannot be stored or shown.
    if (start.Year() < 0 || end.Year() > 9999) {
        fw::MsgBox(kTooMany);
        return;
    }

    // A job made here on an earlier failed Save is reused while the job text still matches it
    // (letter case aside), so a retry does not make a second job.
    if (!job && mMadeJob && fw::TextEquals(mMadeJobText, jobText))
        job = mMadeJob;
    if (!job) {
        job = mDocument->NewJob();
        job->Label = jobText;
        mMadeJob = job;
        mMadeJobText = jobText;
    }
    // Each commit reports its own failure; Save then stops, window open.
    if (job == mMadeJob && (job->Pointer == HRVBlock::kUnset || job->isChanged())
        && !job->DoCommit())
        return;

    if (!mMadeEntry)
        mMadeEntry = mDocument->NewTimeCard();
    HRVTimeCardPtr entry = mMadeEntry;
    entry->Job = job->ID();
    entry->StartTime.SetTotalSeconds(start.TotalSeconds());
    entry->EndTime.SetTotalSeconds(end.TotalSeconds());

    // The note is committed before the time card, which then refers to it by ID.
    if (!mMadeNote)
        mMadeNote = mDocument->NewNote();
    mMadeNote->Text = noteField().Text();
    if (!mMadeNote->DoCommit()) {
        // A note that already has a stored place is rolled back; the window stays open for another
        // try.
        if (mMadeNote->Pointer != HRVBlock::kUnset)
            mMadeNote->DoRollback();
        return;
    }
    entry->Note = mMadeNote->ID();

    // When the time card fails, mResult stays unset and the window stays open, so Save can be
    // pressed again.
    if (!entry->DoCommit())
        return;
    mResult = entry;
    Close();
}

void QuickEntryWindow::cancelButton_Action()
{
    // Closes without setting mResult; a job or note already committed by an earlier Save stays
    // stored.
    Close();
}
