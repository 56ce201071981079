#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/ui/Application.h"
#include "fw/ui/StandardControls.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// A test leaves no window behind for the next one to meet.
class CloseWindowsAfterEachTest final : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { hrvtest::closeAllWindows(); }
};

} // namespace

int hrvtest::RunGuiTests(int argc, char** argv, std::initializer_list<void (*)()> registerControls)
{
    fw::RegisterStandardControls();
    for (void (*registerLibrary)() : registerControls)
        registerLibrary();
    fw::GuiApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    hrvtest::startFollowingTheWindowSystemFocus();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CloseWindowsAfterEachTest);
    int rc = 0;
    {
        HeldModifiers keyboard;
        rc = RUN_ALL_TESTS();
    }

    // Windows a test left behind go before the application does; then leave
    // without running static destructors, which may still hold widgets whose
    // teardown after the application is gone can hang inside Qt.
    hrvtest::closeAllWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(rc);
}
