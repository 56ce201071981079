#pragma once

#include <functional>
#include <utility>

namespace fw {

// Raises an event through the handler the window bound; an unbound event
// yields the default result (false, 0, nothing).
template <class Result, class... Params, class... Args>
Result RaiseEvent(const std::function<Result(Params...)>& handler, Args&&... args)
{
    if (!handler)
        return Result();
    return handler(std::forward<Args>(args)...);
}

} // namespace fw
