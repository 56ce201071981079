#include "app/App.h"
#include "app/FileTypes.h"
#include "controls/drawn/DrawnControls.h"
#include "controls/fields/FieldControls.h"
#include "controls/lists/ListControls.h"
#include "fw/core/MessageService.h"
#include "fw/core/ServiceScope.h"
#include "fw/ui/Application.h"
#include "fw/ui/Services.h"
#include "fw/ui/StandardControls.h"
#include "program/ProgramInfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    fw::GuiApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramInfo::kName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(ProgramInfo::kMaker));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramInfo::kShortVersion));
    // MsgBox shows a modal box for the whole run.
    fw::ServiceScope<fw::MessageService> messageBoxes(fw::MessageBoxes());
    // The application object decides when the program ends (AllowAutoQuit);
    // a message box closing must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Layout tables name these classes.
    fw::RegisterStandardControls();
    RegisterDrawnControls();
    RegisterListControls();
    RegisterFieldControls();

    FileTypes::Initialize();
    int rc = 0;
    {
        App app;
        // Every argument is a data file to open.
        app.Launch(QCoreApplication::arguments().mid(1));
        rc = app.Run();
    }
    return rc;
}
