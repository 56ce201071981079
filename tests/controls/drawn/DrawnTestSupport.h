#pragma once

// Hosts a drawn control in a small window, so tests can drive the control as
// a window would.

#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/core/ServiceScope.h"
#include "fw/ui/LayoutTable.h"
#include "fw/ui/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace drawntest {

// The control placed at (0, 0) in a window of its size; its Open has been
// raised. The window closes when the host goes.
template <class C>
struct Hosted {
    std::shared_ptr<fw::Window> window;
    C* control = nullptr;

    Hosted() = default;
    Hosted(Hosted&&) = default;
    Hosted& operator=(Hosted&&) = default;
    ~Hosted()
    {
        if (window)
            window->Close();
    }
    C* operator->() const { return control; }
    C& operator*() const { return *control; }
};

// bind runs before the control opens, as a window binds its handlers while
// it builds itself; adjust changes the layout record.
template <class C>
Hosted<C> host(int width, int height, std::vector<fw::ControlSetting> settings = {},
               std::function<void(C&)> bind = {}, std::function<void(fw::ControlRecord&)> adjust = {})
{
    Hosted<C> h;
    h.window = fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(width, height),
                                             std::vector<fw::ControlRecord>{});
    auto control = std::make_unique<C>();
    C* raw = control.get();
    if (bind)
        bind(*raw);
    fw::ControlRecord rec;
    rec.name = QStringLiteral("Control");
    rec.width = width;
    rec.height = height;
    rec.settings = std::move(settings);
    if (adjust)
        adjust(rec);
    h.window->AddControl(std::move(control), rec);
    raw->SetActiveOverride(true);
    h.control = raw;
    return h;
}

} // namespace drawntest
