// Every caption fits its control: each window the program makes is built
// as the program builds it, and every label, push button, check box and
// radio button is measured in the font its widget really uses.
//
// A new window class adds one row to windowMakers(); EveryWindowClassIsListed
// scans the sources and fails until it has.
//
// HRV_SAVE_RENDERS=<folder> also saves each window as <class>.png there.

#include "AppFixture.h"

#include "app/AboutWindow.h"
#include "app/DocumentUpdateWindow.h"
#include "app/FileDoctorWindow.h"
#include "app/MainMenu.h"
#include "fw/ui/ButtonControl.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/Label.h"
#include "help/HelpWindow.h"
#include "windows/jobs/JobDeleteWindow.h"
#include "windows/jobs/JobListWindow.h"
#include "model/HRVDocument.h"
#include "model/HRVTimeCard.h"
#include "windows/entry/CalSelectWindow.h"
#include "windows/entry/QuickEntryWindow.h"
#include "windows/entry/TimeCardWindow.h"
#include "print/PrintOptionsWindow.h"
#include "print/StatisticsWindow.h"
#include "windows/main/MainWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>
#include <set>

namespace {

using Maker = std::function<std::shared_ptr<fw::Window>(App&)>;

// cls must be the class name exactly as it is written in the sources, since
// EveryWindowClassIsListed compares it with the names its pattern captures; make may return
// nullptr, which fails the test's ASSERT_NE.
struct WindowMaker {
    const char* cls;
    Maker make;
};

// The first MainWindow among the App's windows, or nullptr once none is left.
MainWindow* mainWindowOf(App& app)
{
    for (int i = 0; i < app.WindowCount(); ++i)
        if (auto* w = dynamic_cast<MainWindow*>(app.WindowAt(i)))
            return w;
    return nullptr;
}

// The one list of the program's windows, each made and shown the way the
// program makes it, with the texts it fills in at run time; the test then
// waits for its activation, which fills in the rest.
const std::vector<WindowMaker>& windowMakers()
{
    // Built once on the first call and shared by both tests; each lambda runs every time the
    // caption test asks for its window.
    static const std::vector<WindowMaker> makers = {
        {"AboutWindow",
         [](App&) -> std::shared_ptr<fw::Window> {
             // The about box is made through its menu action, which leaves the window in
             // ICAboutBoxKit::ICAboutBoxWindow; if nothing is stored there, the lambda returns
             // null.
             AppleAbout()->QtAction()->trigger();
             return ICAboutBoxKit::ICAboutBoxWindow;
         }},
        {"DocumentUpdateWindow",
         [](App&) -> std::shared_ptr<fw::Window> {
             // Built hidden; the program shows it modally while it asks.
             auto w = DocumentUpdateWindow::Instance();
             w->Show();
             return w;
         }},
        {"FileDoctorWindow",
         [](App&) -> std::shared_ptr<fw::Window> { return fw::New<FileDoctorWindow>(); }},
        {"CalSelectWindow",
         [](App&) -> std::shared_ptr<fw::Window> {
             // A function-local static, so the date that the picker's Selection points at outlives
             // the window.
             static fw::Date date;
             auto w = fw::New<CalSelectWindow>();
             w->Selection = &date;
             w->Show();
             return w;
         }},
        {"HelpWindow", [](App&) -> std::shared_ptr<fw::Window> { return HelpWindow::Instance(); }},
        {"JobDeleteWindow",
         [](App&) -> std::shared_ptr<fw::Window> { return JobDeleteWindow::Instance(); }},
        {"JobListWindow",
         [](App& app) -> std::shared_ptr<fw::Window> {
             // As the main window opens it: on its document's jobs.
             auto editor = fw::New<JobListWindow>();
             // Without a main window or a document, the list is returned without setup.
             if (MainWindow* main = mainWindowOf(app); main && main->Document())
                 editor->setup(main->Document()->GetJobList(), -1);
             return editor;
         }},
        {"MainWindow",
         [](App& app) -> std::shared_ptr<fw::Window> {
             MainWindow* main = mainWindowOf(app);
             // The App's own main window, shared rather than made anew; a null result fails the
             // test.
             return main ? main->shared_from_this() : nullptr;
         }},
        {"QuickEntryWindow",
         [](App& app) -> std::shared_ptr<fw::Window> {
             // Filled as DoQuickEntry fills it, without the modal run.
             auto w = fw::New<QuickEntryWindow>();
             MainWindow* main = mainWindowOf(app);
             // main may be null, as it is once the MainWindow row has closed it; the window is
             // then filled without a document.
             if (main)
                 w->setDocument(main->Document());
             w->timeField().SetText("15");
             w->Show();
             return w;
         }},
        {"TimeCardWindow",
         [](App& app) -> std::shared_ptr<fw::Window> {
             auto w = fw::New<TimeCardWindow>();
             MainWindow* main = mainWindowOf(app);
             w->Owner = main;
             w->CancelClicked = fw::MemoryBlock(6);
             // The editor gets a new time card only when a main window with a document exists.
             if (main && main->Document())
                 w->editTimeCard(main->Document()->NewTimeCard());
             w->Show();
             return w;
         }},
        {"PrintOptionsWindow",
         [](App&) -> std::shared_ptr<fw::Window> {
             auto w = fw::New<PrintOptionsWindow>();
             // The options object and its job list are set before the window is returned, ahead of
             // the activation that the test waits for.
             w->PrintOptions = std::make_shared<HRVPrintOptions>();
             w->PrintOptions->JobList = std::make_shared<HRVJobList>();
             w->PrintOptions->JobID = -1;
             w->PrintOptions->ReportTitle = "Untitled Report";
             return w;
         }},
        {"StatisticsWindow", [](App&) -> std::shared_ptr<fw::Window> { return StatisticsWindow(); }},
    };
    return makers;
}

// Where the style draws a caption inside the control's widget, and how it
// aligns it there; nullopt for a control without a caption.
struct Room {
    // In the widget's own coordinates, as subElementRect and contentsRect give it.
    QRect rect;
    // Qt alignment and text flags passed to QFontMetrics::boundingRect.
    int flags = 0;
    QString text;
};

// Only fw::Labels backed by a QLabel, and fw::ButtonControls backed by a QPushButton, QCheckBox or
// QRadioButton, get a room; every other control yields nullopt and the test skips it.
std::optional<Room> captionRoom(const fw::Control& control)
{
    QWidget* w = control.Widget();
    if (!w)
        return std::nullopt;
    if (auto* label = dynamic_cast<const fw::Label*>(&control)) {
        auto* q = qobject_cast<QLabel*>(w);
        if (!q)
            return std::nullopt;
        int flags = int(q->alignment());
        // Word wrap makes boundingRect break the text to the rect's width, so a multiline label is
        // measured by its height and not as one long line.
        if (label->Multiline())
            flags |= Qt::TextWordWrap;
        // A label's room is its contents rect, inside any frame and margins, and the text comes
        // from the fw control.
        return Room{q->contentsRect(), flags, label->Text()};
    }
    if (!dynamic_cast<const fw::ButtonControl*>(&control))
        return std::nullopt;
    QStyleOptionButton opt;
    // initFrom copies the widget's rect, state and palette, so the style computes the contents
    // area inside the real button.
    opt.initFrom(w);
    QStyle::SubElement element;
    // With TextShowMnemonic, an '&' marks the next letter rather than being measured, so "&Save"
    // is sized as "Save".
    int flags = Qt::TextShowMnemonic;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        opt.text = b->text();
        // The default features let the style subtract the room it keeps for a default button's
        // frame, which shrinks the contents rect.
        if (b->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (b->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        element = QStyle::SE_PushButtonContents;
        flags |= Qt::AlignCenter;
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        opt.text = c->text();
        // The contents element is the area beside the check box's indicator, where the caption is
        // drawn.
        element = QStyle::SE_CheckBoxContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        opt.text = r->text();
        element = QStyle::SE_RadioButtonContents;
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
    } else {
        return std::nullopt;
    }
    return Room{w->style()->subElementRect(element, &opt, w), flags, opt.text};
}

bool namesASystemFont(const QString& name)
{
    // An empty name, "System" and "SmallSystem", in any letter case, all count as the system font.
    return name.isEmpty() || name.compare("System", Qt::CaseInsensitive) == 0
           || name.compare("SmallSystem", Qt::CaseInsensitive) == 0;
}

void saveShot(const QString& cls, fw::Window& window)
{
    const QString folder = qEnvironmentVariable("HRV_SAVE_RENDERS");
    // Nothing is saved unless HRV_SAVE_RENDERS names a folder and the window has a content widget.
    if (folder.isEmpty() || !window.Content())
        return;
    QDir().mkpath(folder);
    window.Content()->grab().save(QDir(folder).filePath(cls + ".png"));
}

class CaptionFitTest : public AppFixture {};

TEST_F(CaptionFitTest, EveryCaptionFitsItsControl)
{
    // One App, launched without files, serves every row.
    App& app = start();
    // Counts the measured captions, so that a run that measures none fails below instead of
    // passing.
    int measured = 0;
    for (const WindowMaker& maker : windowMakers()) {
        SCOPED_TRACE(maker.cls);
        std::shared_ptr<fw::Window> window = maker.make(app);
        ASSERT_NE(window, nullptr);
        // What a window fills in as it becomes active is in place.
        hrvtest::waitActive(*window);
        // An ASSERT here ends the whole test, so the rows after a window that does not activate go
        // unchecked.
        ASSERT_TRUE(window->IsActive());
        saveShot(QString::fromLatin1(maker.cls), *window);
        for (fw::Control* control : window->Controls()) {
            std::optional<Room> room = captionRoom(*control);
            if (!room || room->text.isEmpty())
                continue;
            ++measured;
            const QString where = QStringLiteral("%1.%2 \"%3\"")
                                      .arg(maker.cls, control->Name(), room->text);
            // The widget's actual font is the one measured, not the font name the control asks
            // for.
            const QFont font = control->Widget()->font();
            if (namesASystemFont(control->TextFont())) {
                // QFontInfo gives the family that Qt really matched; if the face named for the
                // system font is missing, Qt substitutes another, and the families differ.
                EXPECT_EQ(QFontInfo(font).family().toStdString(),
                          fw::Graphics::ResolveFont("System", 0).family().toStdString())
                    << where.toStdString() << ": the face the system fonts name is not installed";
            }
            // boundingRect lays out the text in the room with its flags and can return a rect
            // larger than the room: text 80 pixels wide, centered in a room at x 0 that is 60
            // wide, needs x -10 to 70, which the room does not contain.
            const QRect need = QFontMetrics(font).boundingRect(room->rect, room->flags, room->text);
            EXPECT_TRUE(room->rect.contains(need))
                << where.toStdString() << " needs " << need.width() << "x" << need.height()
                << " at " << need.x() << "," << need.y() << "; the control has "
                << room->rect.width() << "x" << room->rect.height() << " at " << room->rect.x()
                << "," << room->rect.y() << " in " << font.family().toStdString() << " "
                << font.pixelSize() << "px";
        }
        // Each window left open is closed, the main window included when its row comes up, so the
        // rows after it check mainWindowOf's result before using it.
        if (window->IsOpen())
            window->Close();
    }
    EXPECT_GT(measured, 0);
}

// A window class that is not in windowMakers() would escape the test above.
TEST(CaptionFitSources, EveryWindowClassIsListed)
{
    // The sources are found as the sibling "src" of the resources folder.
    const QString src = QDir::cleanPath(QStringLiteral(HRV_RESOURCES_DIR "/../src"));
    ASSERT_TRUE(QDir(src).exists()) << src.toStdString();
    // Captures the name of a class, final or not, that publicly inherits a base whose name ends in
    // "Window", with or without fw::. The [^{;]* part keeps the search within the base list, so a
    // forward declaration never matches. For example, "class JobListWindow : public fw::Window {"
    // captures JobListWindow, while "public MyWindowBase" fails at \b.
    static const QRegularExpression windowClass(
        QStringLiteral(R"(\bclass\s+(\w+)(?:\s+final)?\s*:[^{;]*\bpublic\s+(?:fw::)?\w*Window\b)"));
    std::set<QString> listed;
    for (const WindowMaker& m : windowMakers())
        listed.insert(QString::fromLatin1(m.cls));
    int found = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The framework's own window classes are bases, not windows.
        if (QDir(src).relativeFilePath(path).startsWith(QLatin1String("fw/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        // Every match in the file is counted, in .cpp files as in headers.
        for (auto m = windowClass.globalMatch(text); m.hasNext();) {
            const QString cls = m.next().captured(1);
            ++found;
            EXPECT_TRUE(listed.count(cls))
                << cls.toStdString() << " (" << path.toStdString()
                << ") is missing from windowMakers() in CaptionFitTest.cpp";
        }
    }
    // This only catches a scan that found too little, such as a wrong path or a broken pattern; it
    // does not check that each listed class was found.
    EXPECT_GE(found, int(listed.size()));
}

} // namespace
