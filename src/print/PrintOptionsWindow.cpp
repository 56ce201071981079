/*
 * Builds the print options sheet from the layout tables below and connects each control's event to
 * a handler that keeps the record in PrintOptions current. Range dates reach the record in two
 * steps. Each field's text is parsed only when the field loses the focus, so the calendar buttons
 * and the presets write text and then move the focus to get it stored. Each handler that writes
 * the record first checks that PrintOptions is set.
 */
#include "print/PrintOptionsWindow.h"

#include "windows/entry/CalSelectWindow.h"

#include "fw/core/MessageService.h"
#include "fw/ui/Application.h"

#include <QScopedValueRollback>

namespace {

const fw::WindowLayout kWindow = {
    .title = "Print Options",
    .width = 450,
    .height = 325,
    .type = fw::Window::kSheet,
    .closeBox = false,
    .minimizeBox = true,
    .placement = fw::Window::kMainScreen,
};

// The menu's only row between openings. When it is chosen it matches no preset, so
// RangePresetMenu_Change returns at its last branch without touching the dates.
const QString kChoosePreset = QStringLiteral("Choose preset...");

// Labels of the fields: one line, right-aligned.
const std::vector<fw::ControlSetting> kFieldLabel = {{"TextAlignment", 3}, {"Multiline", false}};
const std::vector<fw::ControlSetting> kEditField = {{"UseTrueTextChange", false}};

// The tab panel's Value counts its two tabs from 0 (0 is All, 1 is Range), but a child's page
// counts from 1. Page 1 holds the All text and page 2 every range control, which is why
// DefaultBtn_Action tests Value() == 1 for a range.
const std::vector<fw::ControlRecord> kControls = {
    {.name = "PrintMode", .cls = "TabPanel", .left = 20, .top = 80, .width = 410, .height = 193,
     .tabIndex = 0, .settings = {{"TabDefinition", "All\r\nRange"}, {"Value", 0}}},
    {.name = "StaticText1", .cls = "Label", .parent = "PrintMode", .page = 1, .left = 38,
     .top = 116, .width = 374, .height = 40, .tabIndex = 0,
     .text = "This will print all the items in the selected job.",
     .settings = {{"Multiline", true}, {"TextAlignment", 0}}},
    {.name = "StaticText2", .cls = "Label", .parent = "PrintMode", .page = 2, .left = 38,
     .top = 116, .width = 374, .height = 40, .tabIndex = 1,
     .text = "Only the items from the selected job and range will be printed.",
     .settings = {{"Multiline", true}, {"TextAlignment", 0}}},
    {.name = "StaticText4", .cls = "Label", .parent = "PrintMode", .page = 2, .left = 70,
     .top = 202, .width = 100, .height = 20, .tabIndex = 2, .text = "From Date:",
     .settings = kFieldLabel},
    {.name = "StaticText5", .cls = "Label", .parent = "PrintMode", .page = 2, .left = 70,
     .top = 234, .width = 100, .height = 20, .tabIndex = 3, .text = "To Date:",
     .settings = kFieldLabel},
    {.name = "EditRangeFrom", .cls = "ICEditField", .parent = "PrintMode", .page = 2,
     .left = 182, .top = 201, .width = 124, .height = 22, .tabIndex = 4, .settings = kEditField},
    {.name = "EditRangeTo", .cls = "ICEditField", .parent = "PrintMode", .page = 2, .left = 182,
     .top = 233, .width = 124, .height = 22, .tabIndex = 5, .settings = kEditField},
    {.name = "BevelButton1", .cls = "BevelButton", .parent = "PrintMode", .page = 2,
     .left = 314, .top = 200, .width = 25, .height = 22, .tabIndex = 6},
    {.name = "BevelButton2", .cls = "BevelButton", .parent = "PrintMode", .page = 2,
     .left = 314, .top = 233, .width = 25, .height = 22, .tabIndex = 7},
    {.name = "RangePresetMenu", .cls = "PopupMenu", .parent = "PrintMode", .page = 2,
     .left = 182, .top = 168, .width = 157, .height = 20, .tabIndex = 8},
    {.name = "StaticText7", .cls = "Label", .parent = "PrintMode", .page = 2, .left = 70,
     .top = 168, .width = 100, .height = 20, .tabIndex = 9, .text = "Presets:",
     .settings = kFieldLabel},
    {.name = "DefaultBtn", .cls = "PushButton", .left = 340, .top = 285, .width = 90,
     .height = 20, .tabIndex = 1, .text = "Print...", .settings = {{"Default", true}}},
    {.name = "CancelBtn", .cls = "PushButton", .left = 248, .top = 285, .width = 80,
     .height = 20, .tabIndex = 2, .text = "Cancel", .settings = {{"Cancel", true}}},
    {.name = "StaticText3", .cls = "Label", .left = 62, .top = 14, .width = 100, .height = 20,
     .tabIndex = 3, .text = "Select Job:", .settings = kFieldLabel},
    {.name = "JobListMenu", .cls = "JobPopupMenu", .left = 174, .top = 14, .width = 198,
     .height = 20, .tabIndex = 4},
    {.name = "StaticText6", .cls = "Label", .left = 42, .top = 48, .width = 120, .height = 20,
     .tabIndex = 6, .text = "Report Title:", .settings = kFieldLabel},
    {.name = "EditTitle", .cls = "ICEditField", .left = 174, .top = 46, .width = 198,
     .height = 22, .tabIndex = 7, .text = "Untitled Report", .settings = kEditField},
    {.name = "ExportOption", .cls = "CheckBox", .left = 20, .top = 285, .width = 142,
     .height = 20, .tabIndex = 8, .text = "Export to file"},
};

// Gives null for text that does not parse, so an empty or mistyped field stores no date and OK can
// refuse it.
fw::DatePtr parsed(const QString& text)
{
    auto date = std::make_shared<fw::Date>();
    if (!fw::ParseDate(text, *date))
        return nullptr;
    return date;
}

} // namespace

PrintOptionsWindow::PrintOptionsWindow() : fw::Window(kWindow, kControls)
{
    // The calendar writes the picked day through Selection into the caller's date. It is placed at
    // topLeft before it is shown.
    PickDate = [](fw::Date& selection, QPoint topLeft) {
        auto calendar = fw::New<CalSelectWindow>();
        calendar->Selection = &selection;
        calendar->SetLeft(topLeft.x());
        calendar->SetTop(topLeft.y());
        calendar->ShowModal();
    };
    // Each event member gets a lambda that captures this and calls the handler of the same name.
    EditRangeFrom().LostFocus = [this] { EditRangeFrom_LostFocus(); };
    EditRangeTo().LostFocus = [this] { EditRangeTo_LostFocus(); };
    BevelButton1().Action = [this] { BevelButton1_Action(); };
    BevelButton2().Action = [this] { BevelButton2_Action(); };
    RangePresetMenu().MouseDown = [this](int x, int y) { return RangePresetMenu_MouseDown(x, y); };
    RangePresetMenu().AboutToShow = [this] { RangePresetMenu_AboutToShow(); };
    RangePresetMenu().Change = [this] { RangePresetMenu_Change(); };
    RangePresetMenu().Open = [this] { RangePresetMenu_Open(); };
    DefaultBtn().Action = [this] { DefaultBtn_Action(); };
    CancelBtn().Action = [this] { CancelBtn_Action(); };
    JobListMenu().Change = [this] { JobListMenu_Change(); };
    EditTitle().LostFocus = [this] { EditTitle_LostFocus(); };
    EditTitle().TextChange = [this] { EditTitle_TextChange(); };
    ExportOption().Action = [this] { ExportOption_Action(); };
}

bool PrintOptionsWindow::IsEventImplemented(const QString& name) const
{
    return name == QLatin1String("Activate");
}

// The pointer to member lets one routine serve both range fields. Text that fails to parse
// overwrites any earlier date with null rather than keeping it.
void PrintOptionsWindow::storeDate(ICEditField& field, fw::DatePtr HRVPrintOptions::*slot)
{
    if (PrintOptions)
        (*PrintOptions).*slot = parsed(field.Text());
}

void PrintOptionsWindow::EditRangeFrom_LostFocus()
{
    storeDate(EditRangeFrom(), &HRVPrintOptions::RangeFrom);
}

void PrintOptionsWindow::EditRangeTo_LostFocus()
{
    storeDate(EditRangeTo(), &HRVPrintOptions::RangeTo);
}

void PrintOptionsWindow::pickDate(ICEditField& field, fw::BevelButton& button)
{
    // A field that holds no valid date opens the picker on a default-constructed date.
    fw::DatePtr selection = parsed(field.Text());
    if (!selection)
        selection = std::make_shared<fw::Date>();
    // Screen position of the button's bottom-left corner. With the window at (100, 50),
    // BevelButton1 (left 314, top 200, height 22) gives (414, 272).
    const QPoint under(Left() + button.Left(), Top() + button.Top() + button.Height());
    if (PickDate)
        PickDate(*selection, under);
    // The field takes the focus before its text changes, so when the focus later moves on, its
    // LostFocus handler stores the new date.
    field.SetFocus();
    field.SetText(selection->ShortDate());
}

void PrintOptionsWindow::BevelButton1_Action()
{
    pickDate(EditRangeFrom(), BevelButton1());
}

void PrintOptionsWindow::BevelButton2_Action()
{
    pickDate(EditRangeTo(), BevelButton2());
}

bool PrintOptionsWindow::RangePresetMenu_MouseDown(int x, int y)
{
    (void)x;
    (void)y;
    // Rows are rebuilt before the menu opens, replacing the lone prompt row. DoEvents lets pending
    // events run first, and returning false does not claim the click.
    putPresetRows();
    if (fw::Application* app = fw::Application::Instance())
        app->DoEvents(-1);
    return false;
}

void PrintOptionsWindow::RangePresetMenu_AboutToShow()
{
    // The keys that open the menu raise no MouseDown.
    putPresetRows();
}

// Deleting first keeps repeated openings from piling up rows. The row texts must match the strings
// RangePresetMenu_Change compares.
void PrintOptionsWindow::putPresetRows()
{
    fw::PopupMenu& menu = RangePresetMenu();
    menu.DeleteAllRows();
    menu.AddRows({"Yesterday", "Last Month", "Last Year"});
    menu.AddSeparator();
    menu.AddRows({"Today", "This Month", "This Year"});
}

void PrintOptionsWindow::RangePresetMenu_Change()
{
    // Both dates start at midnight. Each preset then moves their day, month and year.
    fw::Date from, to;
    from.SetHour(0);
    from.SetMinute(0);
    from.SetSecond(0);
    to.SetHour(0);
    to.SetMinute(0);
    to.SetSecond(0);

    // The chosen row's text picks the preset.
    const QString preset = RangePresetMenu().Text();
    // The date type normalises each step at once (day 0 is the last day of
    // the month before, month 13 January of the next year).
    if (preset == QLatin1String("Yesterday")) {
        // On the 1st of a month, both become day 0, which is the last day of the month before.
        from.SetDay(from.Day() - 1);
        to.SetDay(to.Day() - 1);
    } else if (preset == QLatin1String("Last Month")) {
        // Day 1 is set before the month moves, so the 31st cannot overflow. Yesterday's month is
        // reached that way; on 31 March, from becomes 1 February. The to date goes to day 1, then
        // day 0, giving the last day of February.
        from.SetDay(1);
        from.SetMonth(from.Month() - 1);
        to.SetDay(1);
        to.SetDay(to.Day() - 1);
    } else if (preset == QLatin1String("Last Year")) {
        // From goes to 1 January of last year. To goes to 1 January of this year, then day 0,
        // which is 31 December of last year.
        from.SetYear(from.Year() - 1);
        from.SetMonth(1);
        from.SetDay(1);
        to.SetDay(1);
        to.SetMonth(1);
        to.SetDay(to.Day() - 1);
    } else if (preset == QLatin1String("Today")) {
    } else if (preset == QLatin1String("This Month")) {
        // To goes to day 1, then next month, then day 0, which is the last day of this month.
        // Setting day 1 first keeps 31 January from landing in March.
        from.SetDay(1);
        to.SetDay(1);
        to.SetMonth(to.Month() + 1);
        to.SetDay(to.Day() - 1);
    } else if (preset == QLatin1String("This Year")) {
        // From goes to 1 January. To goes to 1 January of next year, then back one day to 31
        // December.
        from.SetDay(1);
        from.SetMonth(1);
        to.SetYear(to.Year() + 1);
        to.SetDay(1);
        to.SetMonth(1);
        to.SetDay(to.Day() - 1);
    } else {
        return;
    }
    from.SetTotalSeconds(from.TotalSeconds());
    to.SetTotalSeconds(to.TotalSeconds());

    // Focusing From, then To, then clearing the focus raises LostFocus on each field in turn. That
    // stores both new dates into the record.
    EditRangeFrom().SetFocus();
    EditRangeFrom().SetText(from.ShortDate());
    EditRangeTo().SetFocus();
    EditRangeTo().SetText(to.ShortDate());
    ClearFocus();

    // The menu goes back to the lone prompt row, so choosing the same preset again is a change.
    fw::PopupMenu& menu = RangePresetMenu();
    menu.DeleteAllRows();
    menu.AddRow(kChoosePreset);
    menu.SetListIndex(0);
}

void PrintOptionsWindow::RangePresetMenu_Open()
{
    // The prompt row is shown until the menu is first opened.
    RangePresetMenu().AddRow(kChoosePreset);
    RangePresetMenu().SetListIndex(0);
}

void PrintOptionsWindow::DefaultBtn_Action()
{
    // A field still being edited loses the focus first, so its LostFocus writes its text to the
    // record before the checks below read it.
    ClearFocus();
    if (!PrintOptions)
        return;
    HRVPrintOptions& o = *PrintOptions;
    // The job is taken from the menu at the moment OK is pressed, whatever the record held before.
    o.JobID = JobListMenu().GetSelectedID();
    if (PrintMode().Value() == 1) {
        // The dates tested are those the fields stored, so a field with text that does not parse
        // fails here.
        if (!o.RangeFrom) {
            fw::MsgBox(QStringLiteral("You must enter a valid from date."));
            return;
        }
        if (!o.RangeTo) {
            fw::MsgBox(QStringLiteral("You must enter a valid to date."));
            return;
        }
        // Two dates on the same day pass whatever their times.
        if (o.RangeFrom->SQLDate() != o.RangeTo->SQLDate()
            && o.RangeFrom->TotalSeconds() > o.RangeTo->TotalSeconds()) {
            fw::MsgBox(QStringLiteral("The from date must come before the to date."));
            return;
        }
    } else {
        // With All chosen, the record carries no range, whatever the fields hold.
        o.RangeFrom = nullptr;
        o.RangeTo = nullptr;
    }
    // Reached only when the checks pass; each refusal above leaves the sheet open.
    Close();
}

void PrintOptionsWindow::CancelBtn_Action()
{
    // The flag tells the caller not to print.
    if (PrintOptions)
        PrintOptions->AbortPrint = true;
    Close();
}

void PrintOptionsWindow::JobListMenu_Change()
{
    // Only the user's choice: an activation's reload empties and refills the
    // menu, and writing that would lose the job the record came with.
    if (PrintOptions && !mLoadingJobs)
        PrintOptions->JobID = JobListMenu().GetSelectedID();
}

void PrintOptionsWindow::EditTitle_LostFocus()
{
    if (PrintOptions)
        PrintOptions->ReportTitle = EditTitle().Text();
}

void PrintOptionsWindow::EditTitle_TextChange()
{
    // Also on every change: an activation reloads the title from the record,
    // and switching applications raises no LostFocus to store the typing.
    if (PrintOptions)
        PrintOptions->ReportTitle = EditTitle().Text();
}

void PrintOptionsWindow::ExportOption_Action()
{
    // The button caption follows the check box even while there is no record.
    DefaultBtn().SetCaption(ExportOption().Value() ? QStringLiteral("Export...")
                                                   : QStringLiteral("Print..."));
    if (PrintOptions)
        PrintOptions->Export = ExportOption().Value();
}

void PrintOptionsWindow::Event_Activate()
{
    if (!PrintOptions)
        return;
    {
        // mLoadingJobs stays true until the end of this block and then gets its earlier value
        // back. JobListMenu_Change therefore ignores the changes the refill raises.
        const QScopedValueRollback<bool> loading(mLoadingJobs, true);
        JobListMenu().RefreshList(PrintOptions->JobList);
        JobListMenu().SelectByID(PrintOptions->JobID);
    }
    // The dates and the tab are not reloaded here; they keep what the controls last held.
    ExportOption().SetValue(PrintOptions->Export);
    EditTitle().SetText(PrintOptions->ReportTitle);
    // Selecting the title lets typing replace it at once.
    EditTitle().SelectAll();
}
