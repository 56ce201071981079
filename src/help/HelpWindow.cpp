/*
 * Builds the help window from a fixed layout and control table, binds the list's Change and the
 * button's Action to handlers, and fills the topics when the window opens. LoadHelp reads the help
 * book with HTMLTag. Each child tag becomes one topic: its title fills a list row, and the tag is
 * kept in mTopic at the same index. Choosing a row shows that topic's text.
 */
#include "help/HelpWindow.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Services.h"
#include "fw/ui/SharedWindow.h"
#include "program/ProgramInfo.h"
#include "program/ProgramResources.h"

namespace {

// Width, minimum and maximum are all 550 by 300, which fixes the size. Visible is false so that
// OnOpen can fill the list before calling Show.
const fw::WindowLayout kWindow = {
    .title = "Help Window",
    .width = 550,
    .height = 300,
    .minWidth = 550,
    .minHeight = 300,
    .maxWidth = 550,
    .maxHeight = 300,
    .type = fw::Window::kFloating,
    .visible = false,
};

const fw::EdgeLocks kLeftTop = {.left = true, .top = true, .right = false, .bottom = false};
const fw::EdgeLocks kLeftBottom = {.left = true, .top = false, .right = false, .bottom = true};
const fw::EdgeLocks kAllEdges = {.left = true, .top = true, .right = true, .bottom = true};

// These names are the ones the header's accessors look up with Get, so renaming an entry here
// breaks its accessor.
const std::vector<fw::ControlRecord> kControls = {
    {.name = "TopicList", .cls = "ListBox", .left = 10, .top = 29, .width = 197, .height = 179,
     .locks = kLeftTop, .tabIndex = 0, .font = "SmallSystem",
     .settings = {{"ColumnCount", 1}, {"HasHeader", false}, {"HasBorder", true},
                  {"HasVerticalScrollbar", true}, {"HasHorizontalScrollbar", false},
                  {"RequiresSelection", false}}},
    {.name = "MainText", .cls = "TextArea", .left = 219, .top = 29, .width = 321, .height = 179,
     .locks = kAllEdges, .tabIndex = 1, .font = "SmallSystem",
     .settings = {{"Multiline", true}, {"ReadOnly", true}, {"HasBorder", true},
                  {"HasVerticalScrollbar", true}, {"HasHorizontalScrollbar", false},
                  {"AllowTabs", false}}},
    {.name = "StaticText1", .cls = "Label", .left = 10, .top = 7, .width = 530, .height = 20,
     .locks = kLeftTop, .tabIndex = 2, .text = "Choose a topic below", .bold = true},
    {.name = "StaticText2", .cls = "Label", .left = 10, .top = 220, .width = 530, .height = 20,
     .locks = kLeftBottom, .tabIndex = 3,
     .text = "Need more help?  Or want to provide feedback!", .bold = true},
    {.name = "StaticText3", .cls = "Label", .left = 32, .top = 252, .width = 225, .height = 20,
     .locks = kLeftBottom, .tabIndex = 4, .text = "Visit our web site to contact us:"},
    {.name = "PushButton1", .cls = "PushButton", .left = 246, .top = 252, .width = 133,
     .height = 20, .locks = kLeftBottom, .tabIndex = 5, .text = "Web Site"},
};

} // namespace

std::shared_ptr<HelpWindow> HelpWindow::Instance()
{
    return fw::Instance<HelpWindow>();
}

HelpWindow::HelpWindow() : fw::Window(kWindow, kControls)
{
    // The lambdas capture this, so the handlers run against this window's own controls.
    TopicList().Change = [this] { TopicList_Change(); };
    PushButton1().Action = [this] { PushButton1_Action(); };
}

void HelpWindow::OnOpen()
{
    LoadHelp();
    Show();
}

void HelpWindow::LoadHelp()
{
    mHelpBook = HTMLTag::New();
    // The book's root tag fills mHelpBook; every later tag is one topic.
    mHelpBook->ParseDocument(HelpBook());
    // With no topics the test is 0 <= -1, so the loop never runs. A row and its tag are appended
    // in the same pass, which keeps row i matched to mTopic[i].
    for (qint64 i = 0; i <= mHelpBook->TagCount(QString()) - 1; ++i) {
        mTopic.push_back(mHelpBook->TagList(i));
        TopicList().AddRow(mTopic.back()->GetValue(QStringLiteral("title"), QString()));
        fw::BackgroundTask();
    }
    // Raises Change, which shows the first topic; an empty list selects nothing.
    TopicList().SetListIndex(0);
}

void HelpWindow::TopicList_Change()
{
    const int row = TopicList().ListIndex();
    // A ListIndex of -1 means nothing is selected, so the text area is cleared.
    if (row == -1) {
        MainText().SetText(QString());
        return;
    }
    // The row indexes mTopic directly, so the list rows and mTopic must stay in step.
    const QString text = mTopic.at(size_t(row))->GetValue(QStringLiteral("text"), QString());
    // GetValue has already turned a stored "%13" into character 13. For example, "a%13b" becomes
    // "a", then the platform line end, then "b".
    MainText().SetText(fw::ReplaceAll(text, QString(QChar(13)), fw::EndOfLine()));
}

void HelpWindow::PushButton1_Action()
{
    fw::ShowURL(QString::fromLatin1(ProgramInfo::kHomePage));
}
