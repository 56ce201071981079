/*
 * Tests the program's shell around its data file: the menu bar as built and shared by the
 * application and its main window, the about box, help and web commands, the file doctor reached
 * by handler name, action menu items with their own dictionary, registered file types and cached
 * resource pictures. Most tests start the program through AppFixture and drive it as a person
 * would, by triggering menu actions or pushing buttons, then check the windows, message texts and
 * opened addresses that the fixture's services record. The file doctor test depends on its order
 * of steps: each repair must let its file go before another document can open that file.
 */
#include "AppFixture.h"

#include "app/AboutWindow.h"
#include "app/FileDoctorWindow.h"
#include "app/HRVActionMenuItem.h"
#include "app/MainMenu.h"
#include "fw/ui/FileType.h"
#include "fw/ui/QuitMenuItem.h"
#include "help/HelpWindow.h"

#include <QAction>
#include <QLabel>

namespace {

using ShellTest = AppFixture;

TEST_F(ShellTest, MenuBarHoldsEveryItemAsBuilt)
{
    // Each row is checked against the next position of its menu, so rows for one menu must follow
    // the built order; separators are rows too, with "-" as their caption.
    struct Row {
        const char* menu;
        const char* name;
        const char* caption;
        const char* shortcut;
        bool autoEnabled;
    } rows[] = {
        {"UntitledMenu3", "FileEnterNewTime", "New Entry...", "Ctrl+N", false},
        {"UntitledMenu3", "FileQuickEntry", "Quick Entry...", "Ctrl+Shift+N", true},
        {"UntitledMenu3", "UntitledSeparator", "-", "", true},
        {"UntitledMenu3", "FileClose", "Close", "Ctrl+W", true},
        {"UntitledMenu3", "UntitledMenu5", "-", "", true},
        {"UntitledMenu3", "FileExport", "Export...", "", false},
        {"UntitledMenu3", "FilePrint", "Print...", "Ctrl+P", false},
        {"UntitledMenu3", "UntitledMenu4", "-", "", true},
        {"UntitledMenu3", "FileQuit", "Quit", "Ctrl+Q", true},
        {"UntitledMenu0", "EditUndo", "Undo", "Ctrl+Z", false},
        {"UntitledMenu0", "UntitledMenu2", "-", "", false},
        {"UntitledMenu0", "EditCut", "Cut", "Ctrl+X", false},
        {"UntitledMenu0", "EditCopy", "Copy", "Ctrl+C", false},
        {"UntitledMenu0", "EditPaste", "Paste", "Ctrl+V", false},
        {"UntitledMenu0", "EditClear", "Clear", "", false},
        {"UntitledMenu0", "EditDelete", "Delete", "", false},
        {"UntitledMenu0", "EditSelectAll", "Select All", "Ctrl+A", false},
        {"UntitledMenu0", "UntitledMenu1", "-", "", false},
        {"UntitledMenu0", "EditEditJobs", "Edit Jobs...", "", false},
        {"HelpMenu", "HelpVisitKestrinSoftware", "Visit Kestrin Software...", "", true},
        {"HelpMenu", "HelpProvideFeedback", "Provide Feedback...", "", true},
        {"HelpMenu", "HelpHoravelHelp", "Horavel Help", "Ctrl+?", true},
        {"HelpMenu", "UntitledSeparator0", "-", "", true},
        {"HelpMenu", "AppleAbout", "About Horavel...", "", false},
    };
    MainMenu& bar = MainMenu::Instance();
    EXPECT_EQ(&bar, &MainMenu::Instance());
    ASSERT_EQ(bar.Count(), 3);
    EXPECT_EQ(bar.Item(0)->Text(), "File");
    EXPECT_EQ(bar.Item(1)->Text(), "Edit");
    EXPECT_EQ(bar.Item(2)->Text(), "Help");
    // Counts the items seen per menu name; QMap gives 0 on first lookup. Example: after three
    // UntitledMenu3 rows, position["UntitledMenu3"] is 3, the index the fourth row is checked
    // against.
    QMap<QString, int> position;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fw::MenuItem* menu = bar.Child(r.menu);
        ASSERT_NE(menu, nullptr);
        // The top menus themselves are not auto-enabled, whatever their items are.
        EXPECT_FALSE(menu->AutoEnabled());
        fw::MenuItem* item = menu->Item(position[r.menu]++);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name(), r.name);
        EXPECT_EQ(item->Text(), r.caption);
        EXPECT_EQ(item->KeyboardShortcut(), r.shortcut);
        EXPECT_EQ(item->AutoEnabled(), r.autoEnabled);
        EXPECT_TRUE(item->Visible());
    }
    // Each menu must hold exactly as many items as it has rows, so an extra item at the end of a
    // menu fails here even when every listed row matched.
    for (auto it = position.begin(); it != position.end(); ++it)
        EXPECT_EQ(bar.Child(it.key())->Count(), it.value());
    // Quit and About are built as their own item classes; the file doctor has no item in the bar
    // at all.
    EXPECT_NE(dynamic_cast<fw::QuitMenuItem*>(bar.FindItem("FileQuit")), nullptr);
    EXPECT_NE(dynamic_cast<fw::AppleMenuItem*>(bar.FindItem("AppleAbout")), nullptr);
    EXPECT_EQ(bar.FindItem("HelpFileDoctor"), nullptr);
}

TEST_F(ShellTest, ApplicationMenuBarIsTheMainWindowsAndAboutIsEnabledOnEveryUpdate)
{
    App& a = start();
    EXPECT_EQ(a.MenuBar(), &MainMenu::Instance());
    auto* w = mainWindows().at(0);
    EXPECT_EQ(w->WindowMenuBar(), &MainMenu::Instance());
    // About is disabled by hand so the next assertion shows that UpdateMenus enables it again on
    // each update, not only when it is built.
    AppleAbout()->SetEnabled(false);
    a.UpdateMenus();
    EXPECT_TRUE(AppleAbout()->Enabled());
    // The accessor functions return the bar's items, looked up by name.
    EXPECT_EQ(EditSelectAll()->Name(), "EditSelectAll");
    EXPECT_EQ(EditClear()->Name(), "EditClear");
    EXPECT_EQ(FileClose()->Name(), "FileClose");
}

TEST_F(ShellTest, AboutBoxIsShownOnceAndFilledFromTheFirstRequest)
{
    App& a = start();
    // A person asks for the box once the main window is up and has the
    // keyboard; two windows shown within the same moment, with no input
    // between them, leave the window manager to pick between them.
    ASSERT_EQ(mainWindows().size(), 1u);
    hrvtest::waitActive(*mainWindows()[0]);
    // Two requests in a row must leave one box: the loop below counts AboutWindow instances among
    // all the program's windows.
    AppleAbout()->QtAction()->trigger();
    AppleAbout()->QtAction()->trigger();
    int abouts = 0;
    AboutWindow* about = nullptr;
    for (int i = 0; i < a.WindowCount(); ++i)
        if (auto* w = dynamic_cast<AboutWindow*>(a.WindowAt(i))) {
            ++abouts;
            about = w;
        }
    ASSERT_EQ(abouts, 1);
    EXPECT_EQ(a.FrontWindow(), about);
    EXPECT_EQ(about->Title(), "About Horavel");
    EXPECT_EQ(about->StaticAppName().Text(), "Horavel");
    EXPECT_FALSE(about->StaticAppName().Bold());
    // The version of stage 3, which takes no suffix (see VersionText below).
    EXPECT_EQ(about->StaticText1().Text(), "1.8 (1.8.2)");
    EXPECT_TRUE(about->StaticCopyright().Text().contains("Kestrin Software"));
    EXPECT_FALSE(about->IconView().Image().isNull());

    // Ctrl+W with the about box in front closes it, not the main window.
    // The program lets a closed window go from the event loop.
    std::shared_ptr<fw::Window> keep = about->shared_from_this();
    hrvtest::waitActive(*about);
    hrvtest::key(Qt::Key_W, Qt::ControlModifier);
    // about is still valid here only because keep holds a share of the closed window.
    EXPECT_FALSE(about->IsOpen());
    // Closing clears the kit's static window pointer, which is why a later request builds a new
    // box instead of reusing this one.
    EXPECT_EQ(ICAboutBoxKit::ICAboutBoxWindow, nullptr);
    EXPECT_EQ(mainWindows().size(), 1u);
    EXPECT_TRUE(mainWindows()[0]->IsOpen());

    // A later request makes a fresh box from its own arguments.
    ICAboutBoxKit::ICAboutShowStandardAbout(nullptr, "Other", "(c) nobody");
    ASSERT_NE(ICAboutBoxKit::ICAboutBoxWindow, nullptr);
    // The fresh box takes its title from the name argument, and with no icon given it shows no
    // image.
    EXPECT_EQ(ICAboutBoxKit::ICAboutBoxWindow->Title(), "About Other");
    EXPECT_TRUE(ICAboutBoxKit::ICAboutBoxWindow->IconView().Image().isNull());
}

TEST(AboutWindowText, VersionTextForEachStage)
{
    struct Case {
        int stage;
        const char* text;
    } cases[] = {{3, "1.8 (1.8.2)"},   {2, "1.8 (1.8.2b5)"}, {1, "1.8 (1.8.2a5)"},
                 {0, "1.8 (1.8.2dr5)"}, {4, "1.8 (1.8.2)"},   {-1, "1.8 (1.8.2)"}};
    // Stage 2 adds "b", 1 "a" and 0 "dr", each followed by the last argument; 3 and values outside
    // 0 to 3 show the plain version. Example: stage 2 with 5 gives "1.8 (1.8.2b5)".
    for (const Case& c : cases)
        EXPECT_EQ(AboutWindow::VersionText(1, 8, 2, c.stage, 5), c.text) << c.stage;
}

TEST_F(ShellTest, HelpAndWebCommands)
{
    App& a = start();
    int before = a.WindowCount();
    fw::FindMenuItem("HelpHoravelHelp")->QtAction()->trigger();
    fw::FindMenuItem("HelpHoravelHelp")->QtAction()->trigger();
    // Two triggers add one window: the help window is made once and brought back on the second
    // request.
    EXPECT_EQ(a.WindowCount(), before + 1);
    auto* help = dynamic_cast<HelpWindow*>(a.FrontWindow());
    ASSERT_NE(help, nullptr);
    // The shipped book, its first topic shown.
    EXPECT_GE(help->TopicList().ListCount(), 20);
    EXPECT_EQ(help->TopicList().List(0), QString("Welcome to Horavel"));
    EXPECT_TRUE(help->MainText().Text().startsWith("Horavel keeps"));
    EXPECT_TRUE(messages.texts.isEmpty());

    fw::FindMenuItem("HelpProvideFeedback")->QtAction()->trigger();
    fw::FindMenuItem("HelpVisitKestrinSoftware")->QtAction()->trigger();
    // The fixture's url service records the pages asked for instead of opening them; the two
    // commands ask for different pages.
    ASSERT_EQ(urls.urls.size(), 2);
    EXPECT_TRUE(urls.urls[0].startsWith("https://"));
    EXPECT_NE(urls.urls[0], urls.urls[1]);

    // The help window's "Web Site" opens what "Visit Kestrin Software..." opens.
    HelpWindow::Instance()->PushButton1().Push();
    ASSERT_EQ(urls.urls.size(), 3);
    EXPECT_EQ(urls.urls[2], urls.urls[1]);
}

TEST_F(ShellTest, FileDoctorIsReachedByItsHandlerName)
{
    App& a = start();
    // HandleMenu answers true for this name although no bar item carries it.
    EXPECT_TRUE(a.HandleMenu("HelpFileDoctor"));
    auto* doctor = dynamic_cast<FileDoctorWindow*>(a.FrontWindow());
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(doctor->Title(), "Horavel File Doctor");
    EXPECT_EQ(doctor->FilePathLabel().Text(), "no file selected");

    // No file chosen: nothing happens.
    doctor->PushButton1().Push();
    // With no file chosen, Push makes no document.
    EXPECT_EQ(doctor->databaseDocument, nullptr);

    // Choosing shows the path; a cancelled choice forgets it.
    QString other = makeDataFile(tmp.file("elsewhere/Other Data"));
    // The file dialog's answers are used in turn: first the file, then an empty string, which the
    // doctor takes as a cancelled choice.
    files.openAnswers = {other, QString()};
    doctor->SelectFileButton().Push();
    EXPECT_EQ(doctor->FilePathLabel().Text(), other);
    doctor->SelectFileButton().Push();
    EXPECT_EQ(doctor->FilePathLabel().Text(), "no file selected");
    EXPECT_TRUE(doctor->selectedFile.isNull());

    // A valid file: read with the repair flag, kept, no main window.
    files.openAnswers = {other};
    doctor->SelectFileButton().Push();
    doctor->PushButton1().Push();
    ASSERT_NE(doctor->databaseDocument, nullptr);
    EXPECT_TRUE(doctor->databaseDocument->repairMode);
    // The repair opens no main window of its own; only the launch window remains.
    EXPECT_EQ(mainWindows().size(), 1u);
    EXPECT_TRUE(messages.texts.isEmpty());

    // The file a main window shows is refused.
    auto kept = doctor->databaseDocument;
    // dataPath is the file the main window has open, so the doctor refuses it with one message and
    // keeps the earlier document.
    files.openAnswers = {dataPath()};
    doctor->SelectFileButton().Push();
    doctor->PushButton1().Push();
    EXPECT_EQ(doctor->databaseDocument, kept);
    EXPECT_EQ(messages.texts.size(), 1);

    // The repair has let the file go; while another document holds it, a
    // repair takes nothing and the store says why.
    auto holder = std::make_shared<HRVDocument>();
    // This open succeeds only because the previous repair closed the file.
    ASSERT_TRUE(holder->Open(fw::FolderItem(other)));
    messages.texts.clear();
    files.openAnswers = {other};
    doctor->SelectFileButton().Push();
    doctor->PushButton1().Push();
    EXPECT_EQ(messages.texts, QStringList{"Other Data is open in another copy of Horavel."});
    ASSERT_NE(doctor->databaseDocument, nullptr);
    EXPECT_NE(doctor->databaseDocument, kept);
    // The doctor still makes a new document, but with no Header, since the store would not give it
    // a file another document holds.
    EXPECT_EQ(doctor->databaseDocument->Header, nullptr);
    holder->Close();
    messages.texts.clear();
    // With the holder closed, the same selection repairs without a message; the open below then
    // shows that this repair, too, let the file go.
    doctor->PushButton1().Push();
    EXPECT_TRUE(messages.texts.isEmpty());
    auto after = std::make_shared<HRVDocument>();
    EXPECT_TRUE(after->Open(fw::FolderItem(other)));
    after->Close();
}

TEST(HRVActionMenuItemTest, HandlerGetsTheItemAndItsOwnDictionary)
{
    // A fresh item has an empty dictionary; with no delegate it stays disabled and OnAction
    // returns true.
    HRVActionMenuItem empty;
    ASSERT_NE(empty.userInfo, nullptr);
    EXPECT_EQ(empty.userInfo->Count(), 0);
    empty.OnEnableMenu();
    EXPECT_FALSE(empty.Enabled());
    EXPECT_TRUE(empty.OnAction());

    HRVActionMenuItem item;
    item.userInfo->setValue("date", std::any(42));
    HRVActionMenuItem::UserInfo* seen = nullptr;
    int calls = 0;
    bool answer = false;
    // The delegate gets the item and its own dictionary by reference, so what it adds lands in
    // item.userInfo; its return value becomes OnAction's result.
    item.actionDelegate = [&](HRVActionMenuItem& who, HRVActionMenuItem::UserInfo& info) {
        ++calls;
        EXPECT_EQ(&who, &item);
        seen = &info;
        info.setValue("added", std::any(1));
        return answer;
    };
    // Setting a delegate is what makes the item enabled.
    item.OnEnableMenu();
    EXPECT_TRUE(item.Enabled());
    EXPECT_FALSE(item.OnAction());
    answer = true;
    EXPECT_TRUE(item.OnAction());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, item.userInfo.get());
    EXPECT_TRUE(item.userInfo->HasKey("added"));
    EXPECT_EQ(std::any_cast<int>(item.userInfo->Value("date")), 42);
}

TEST_F(ShellTest, FileTypesAreRegisteredByName)
{
    struct Row {
        const char* name;
        const char* ext;
        const char* type;
        const char* creator;
    } rows[] = {{"HoravelData", ".hrvdb", "Hrvl", "Hrvl"},
                {"TextSpreadsheet", ".txt", "TEXT", ""},
                {"Horavel Script", ".hrvs", "HRVs", "Hrvl"}};
    // Each type is registered as imported, with its extension and its type and creator codes; the
    // text type has an empty creator.
    for (const Row& r : rows) {
        fw::FileType* t = fw::FindFileType(r.name);
        ASSERT_NE(t, nullptr) << r.name;
        EXPECT_EQ(t->Extensions, r.ext);
        EXPECT_EQ(t->MacType, r.type);
        EXPECT_EQ(t->MacCreator, r.creator);
        EXPECT_TRUE(t->Imported);
    }
    EXPECT_EQ(FileTypes::AllFileTypes().size(), 3u);
    // A second Initialize must not register the three types again, so the count stays 3.
    FileTypes::Initialize(); // once only
    EXPECT_EQ(FileTypes::AllFileTypes().size(), 3u);
    // The filter is the type's name followed by its extension as a pattern.
    EXPECT_EQ(fw::FileTypeFilter("TextSpreadsheet"), "TextSpreadsheet (*.txt)");
}

TEST_F(ShellTest, ResourcePicturesAreKeptAndMissingOnesTriedAgain)
{
    fw::PicturePtr a = PrintIcon();
    ASSERT_NE(a, nullptr);
    // The picture is cached: a second call returns the same object.
    EXPECT_EQ(a.get(), PrintIcon().get());
    EXPECT_EQ(a->Width(), 32);
    EXPECT_EQ(a->Height(), 64); // picture above its mask
    EXPECT_NE(newTimePic(), nullptr);
    EXPECT_NE(HRVIconPic(), nullptr);
    EXPECT_TRUE(HelpBook().contains("<topic"));

    // After the reset, resources are read from a folder that has neither file, so both come back
    // empty.
    ResetProgramResourcesForTesting();
    resources.folder = tmp.file("elsewhere");
    EXPECT_EQ(PrintIcon(), nullptr);
    EXPECT_EQ(HelpBook(), QString());
    QFile::copy(QStringLiteral(HRV_RESOURCES_DIR "/PrintIcon.png"), tmp.file("elsewhere/PrintIcon.png"));
    QFile::copy(QStringLiteral(HRV_RESOURCES_DIR "/HelpBook.text"), tmp.file("elsewhere/HelpBook.text"));
    // A missing picture is not remembered as missing: once the file is copied in, the next call
    // loads it.
    EXPECT_NE(PrintIcon(), nullptr);
    EXPECT_EQ(HelpBook(), QString()); // the help book is loaded once
}

} // namespace
