#pragma once

// Test doubles for the window layer's services: every dialog is answered
// from a script and every outside effect recorded. Each double installs
// itself while it lives.

#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Services.h"
#include "fw/ui/Window.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace hrvtest {

class ScriptedAlerts final : public fw::AlertService {
public:
    ScriptedAlerts() : mScope(this, &fw::Alerts, &fw::SetAlerts) {}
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
    fw::ServiceScope<fw::AlertService> mScope;
};

class ScriptedFileDialogs final : public fw::FileDialogService {
public:
    ScriptedFileDialogs() : mScope(this, &fw::FileDialogs, &fw::SetFileDialogs) {}
    QString GetOpenFile(const QString& filter) override
    {
        openFilters << filter;
        return next(openAnswers);
    }
    QString SaveAs(const QString& suggestedName, const QString& filter) override
    {
        saveNames << suggestedName;
        saveFilters << filter;
        return next(saveAnswers);
    }
    std::deque<QString> openAnswers; // empty: cancelled
    std::deque<QString> saveAnswers;
    QStringList openFilters, saveNames, saveFilters;

private:
    static QString next(std::deque<QString>& q)
    {
        if (q.empty())
            return QString();
        QString s = q.front();
        q.pop_front();
        return s;
    }
    fw::ServiceScope<fw::FileDialogService> mScope;
};

class RecordedUrls final : public fw::UrlService {
public:
    RecordedUrls() : mScope(this, &fw::Urls, &fw::SetUrls) {}
    void ShowURL(const QString& url) override { urls << url; }
    QStringList urls;

private:
    fw::ServiceScope<fw::UrlService> mScope;
};

class FixedKeyboard final : public fw::KeyboardService {
public:
    explicit FixedKeyboard(Qt::KeyboardModifiers held = Qt::NoModifier)
        : modifiers(held), mScope(this, &fw::KeyboardState, &fw::SetKeyboardState)
    {
    }
    Qt::KeyboardModifiers Modifiers() override { return modifiers; }
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

private:
    fw::ServiceScope<fw::KeyboardService> mScope;
};

class CountingBeep final : public fw::BeepService {
public:
    CountingBeep() : mScope(this, &fw::Beeper, &fw::SetBeeper) {}
    void Beep() override { ++count; }
    int count = 0;

private:
    fw::ServiceScope<fw::BeepService> mScope;
};

// Chooses the item with the given name (empty: dismisses the menu).
class ScriptedContextMenus final : public fw::ContextMenuService {
public:
    ScriptedContextMenus() : mScope(this, &fw::ContextMenus, &fw::SetContextMenus) {}
    fw::MenuItem* Choose(fw::MenuItem& root, QPoint) override
    {
        ++shown;
        shownTexts.clear();
        for (int i = 0; i < root.Count(); ++i)
            shownTexts << root.Item(i)->Text();
        return choice.isEmpty() ? nullptr : root.FindItem(choice);
    }
    QString choice;
    int shown = 0;
    QStringList shownTexts;

private:
    fw::ServiceScope<fw::ContextMenuService> mScope;
};

// Runs each modal window through the next script step instead of an event
// loop. A window the step leaves open is closed the way the window system
// would close it.
class ScriptedModals final : public fw::ModalRunner {
public:
    using Step = std::function<void(fw::Window&)>;
    ScriptedModals() : mScope(this, &fw::Modals, &fw::SetModals) {}
    void Run(fw::Window& w) override
    {
        titles << w.Title();
        if (!steps.empty()) {
            Step s = steps.front();
            steps.pop_front();
            if (s)
                s(w);
        }
        if (w.IsOpen())
            w.SystemClose();
        if (w.IsOpen())
            w.Close();
    }
    std::deque<Step> steps;
    QStringList titles;

private:
    fw::ServiceScope<fw::ModalRunner> mScope;
};

} // namespace hrvtest
