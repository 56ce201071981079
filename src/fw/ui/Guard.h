#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace fw {

// Shows an exception that reached the event boundary in a message box.
// what may be null for an exception of unknown type.
void ReportUnhandledException(const char* what);

// The event boundary: runs f, and when an exception escapes it, reports it
// and answers the default value, so no exception crosses a Qt handler.
template <class F>
auto Guarded(F&& f) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return std::forward<F>(f)();
    } catch (const std::exception& e) {
        ReportUnhandledException(e.what());
    } catch (...) {
        ReportUnhandledException(nullptr);
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

} // namespace fw
