#pragma once

// Test doubles for the window layer's services: every dialog is answered
// from a script and every outside effect recorded. Each double installs
// itself through a fw::ServiceScope while it lives and puts the previous
// service back when it goes, so doubles nest. The doubles of fw/core's
// services are in tests/support/CoreTestServices.h.

#include "fw/core/ServiceScope.h"
#include "fw/ui/Application.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/RecordingGraphics.h"
#include "fw/ui/Services.h"
#include "fw/ui/Window.h"

#include "GuiTestSupport.h"

#include <QGuiApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace hrvtest {

class ScriptedAlerts final : public fw::AlertService {
public:
    bool Ask(const fw::AlertRequest& r) override
    {
        asked.push_back(r);
        if (answers.empty())
            return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<bool> answers; // empty: the cancel button
    std::vector<fw::AlertRequest> asked;

private:
    fw::ServiceScope<fw::AlertService> mScope{*this};
};

class ScriptedFileDialogs final : public fw::FileDialogService {
public:
    QString GetOpenFile(const QString& filter) override
    {
        openFilters << filter;
        return next(openAnswers);
    }
    QString SaveAs(const fw::SaveLocationRequest& request) override
    {
        saveNames << request.suggestedName;
        saveFilters << request.filter;
        saveRequests.push_back(request);
        return next(saveAnswers);
    }
    std::deque<QString> openAnswers; // empty: cancelled
    std::deque<QString> saveAnswers;
    QStringList openFilters, saveNames, saveFilters;
    std::vector<fw::SaveLocationRequest> saveRequests;

private:
    static QString next(std::deque<QString>& q)
    {
        if (q.empty())
            return QString();
        QString s = q.front();
        q.pop_front();
        return s;
    }
    fw::ServiceScope<fw::FileDialogService> mScope{*this};
};

class RecordedUrls final : public fw::UrlService {
public:
    void ShowURL(const QString& url) override { urls << url; }
    QStringList urls;

private:
    fw::ServiceScope<fw::UrlService> mScope{*this};
};

class FixedKeyboard final : public fw::KeyboardService {
public:
    explicit FixedKeyboard(Qt::KeyboardModifiers held = Qt::NoModifier) : modifiers(held) {}
    Qt::KeyboardModifiers Modifiers() override { return modifiers; }
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

private:
    fw::ServiceScope<fw::KeyboardService> mScope{*this};
};

// The keyboard's modifier state as the tests' real input holds it. That
// input enters through Qt's window path, below the X server, so the
// server's own state (what the standard service asks) never sees a key a
// test holds down; Qt's record of the delivered events does, as the
// server's does for a person's keys. Every gui test program runs with it.
class HeldModifiers final : public fw::KeyboardService {
public:
    Qt::KeyboardModifiers Modifiers() override { return QGuiApplication::keyboardModifiers(); }

private:
    fw::ServiceScope<fw::KeyboardService> mScope{*this};
};

class CountingBeep final : public fw::BeepService {
public:
    void Beep() override { ++count; }
    int count = 0;

private:
    fw::ServiceScope<fw::BeepService> mScope{*this};
};

// Chooses the item with the given name (empty: dismisses the menu).
class ScriptedContextMenus final : public fw::ContextMenuService {
public:
    fw::MenuItem* Choose(fw::MenuItem& root, QPoint) override
    {
        ++shown;
        shownTexts.clear();
        shownChecked.clear();
        for (int i = 0; i < root.Count(); ++i) {
            shownTexts << root.Item(i)->Text();
            if (root.Item(i)->Checked())
                shownChecked << root.Item(i)->Text();
        }
        return choice.isEmpty() ? nullptr : root.FindItem(choice);
    }
    QString choice;
    int shown = 0;
    QStringList shownTexts;
    // The texts of the items shown with a check mark.
    QStringList shownChecked;

private:
    fw::ServiceScope<fw::ContextMenuService> mScope{*this};
};

// Runs each modal window: lets the event loop run until the window system
// has made the window active, then runs the next script step. A window the
// step leaves open is closed the way the window system would close it.
class ScriptedModals final : public fw::ModalRunner {
public:
    using Step = std::function<void(fw::Window&)>;
    void Run(fw::Window& w) override
    {
        titles << w.Title();
        Step s;
        if (!steps.empty()) {
            s = steps.front();
            steps.pop_front();
        }
        std::shared_ptr<fw::Window> keep = w.weak_from_this().lock();
        waitActive(w);
        if (s && w.IsOpen())
            s(w);
        if (w.IsOpen())
            w.SystemClose();
        if (w.IsOpen())
            w.Close();
        if (w.IsOpen())
            ADD_FAILURE() << "the modal window \"" << w.Title().toStdString()
                          << "\" refused to close";
    }
    std::deque<Step> steps;
    QStringList titles;

private:
    fw::ServiceScope<fw::ModalRunner> mScope{*this};
};

// Pictures and the help book come from the given folder.
class FixedResources final : public fw::ResourcesService {
public:
    explicit FixedResources(const QString& folder) : folder(folder) {}
    QString Folder() override { return folder; }
    QString folder;

private:
    fw::ServiceScope<fw::ResourcesService> mScope{*this};
};

// Print jobs go to a PDF file instead of a printer; `cancel` answers the
// dialog with Cancel.
class PdfPrinting final : public fw::PrinterService {
public:
    explicit PdfPrinting(const QString& path) : mPdf(path) {}
    std::unique_ptr<fw::Graphics> Open() override
    {
        ++opened;
        return cancel ? nullptr : mPdf.Open();
    }
    QString Path() const { return mPdf.Path(); }
    bool cancel = false;
    int opened = 0;

private:
    fw::PdfPrinter mPdf;
    fw::ServiceScope<fw::PrinterService> mScope{*this};
};

// Print jobs go to a recording page surface; what the job drew is kept
// here when the surface is released. `cancel` answers the dialog with
// Cancel; `refusePage` n makes the printer refuse page n (counted from 1,
// so 2 refuses the first NextPage); `failAtEnd` makes the job end in error.
class RecordingPrinting final : public fw::PrinterService {
public:
    explicit RecordingPrinting(double width = 576, double height = 756)
        : width(width), height(height)
    {
    }
    std::unique_ptr<fw::Graphics> Open() override
    {
        ++opened;
        if (cancel)
            return nullptr;
        return std::make_unique<Surface>(*this);
    }
    QStringList Texts(int page = -1) const
    {
        QStringList out;
        for (const auto& op : ops)
            if (op.kind == fw::RecordingGraphics::Op::Text && (page < 0 || op.page == page))
                out << op.text;
        return out;
    }

    double width, height;
    bool cancel = false;
    int refusePage = 0;
    bool failAtEnd = false;
    int opened = 0;
    int pages = 0;
    std::vector<fw::RecordingGraphics::Op> ops;

private:
    class Surface final : public fw::RecordingGraphics {
    public:
        explicit Surface(RecordingPrinting& owner)
            : RecordingGraphics(owner.width, owner.height), mOwner(owner)
        {
        }
        ~Surface() override
        {
            mOwner.ops = Ops();
            mOwner.pages = PageCount();
        }
        bool NextPage() override
        {
            if (mOwner.refusePage > 0 && CurrentPage() + 2 == mOwner.refusePage) {
                mRefused = true;
                return false;
            }
            return RecordingGraphics::NextPage();
        }
        bool EndJob(QString* why) override
        {
            if (!mRefused && !mOwner.failAtEnd)
                return true;
            if (why)
                *why = QStringLiteral("Test Printer: the printer refused a page");
            return false;
        }

    private:
        RecordingPrinting& mOwner;
        bool mRefused = false;
    };

    fw::ServiceScope<fw::PrinterService> mScope{*this};
};

} // namespace hrvtest
