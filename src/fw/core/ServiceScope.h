#pragma once

#include "fw/core/Service.h"

#include <QtGlobal>

#include <type_traits>

namespace fw {

// Installs a replacement service (not owned) for the life of the scope, then
// puts back the one that was in force before, so scopes nest:
//     hrvtest::FixedClock clock(...);          // holds a scope of its own
//     fw::ServiceScope scope(myMessages);      // Interface deduced
// Scopes of one interface must end in the reverse order of their start.
template <class Interface>
class ServiceScope {
    static_assert(std::is_base_of_v<Service<Interface>, Interface>,
                  "ServiceScope takes a service interface, not an implementation");

public:
    explicit ServiceScope(Interface& replacement)
        : mInstalled(&replacement), mPrevious(Service<Interface>::sInstalled)
    {
        Service<Interface>::sInstalled = mInstalled;
    }
    ~ServiceScope()
    {
        Q_ASSERT_X(Service<Interface>::sInstalled == mInstalled, "fw::ServiceScope",
                   "scopes of one service must end in the reverse order of their start");
        Service<Interface>::sInstalled = mPrevious;
    }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    Interface* mInstalled;
    Interface* mPrevious;
};

// `ServiceScope scope(implementation)` installs it under its interface.
template <class Implementation>
ServiceScope(Implementation&) -> ServiceScope<typename Implementation::ServiceType>;

} // namespace fw
