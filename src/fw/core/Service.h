#pragma once

// fw::Service: the base of every replaceable outside effect.
//
// How to add one
// --------------
// * Declare an interface that derives from Service<Itself>, with pure
//   virtual calls for the effect and a static Standard() that answers the
//   implementation the running program uses:
//       class Clock : public fw::Service<Clock> {
//       public:
//           virtual double Now() = 0;
//           static Clock& Standard();
//       };
// * Callers reach the one in force through Clock::Current() (or a free
//   convenience call such as fw::MsgBox beside the interface).
// * Nothing installs a replacement but fw::ServiceScope (ServiceScope.h),
//   which puts the previous one back when it ends, also when scopes nest.
//   A test double holds its scope as its last member, so it is in force
//   exactly while it lives.

namespace fw {

template <class Interface>
class ServiceScope;

template <class Interface>
class Service {
public:
    using ServiceType = Interface;

    virtual ~Service() = default;

    static Interface& Current() { return sInstalled ? *sInstalled : Interface::Standard(); }

protected:
    Service() = default;
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;

private:
    friend class ServiceScope<Interface>;
    static inline Interface* sInstalled = nullptr;
};

// The one instance of a standard implementation, made on first use, for
// the Standard() of its interface:
//     Clock& Clock::Standard() { return StandardInstance<SystemClock>(); }
template <class Implementation>
Implementation& StandardInstance()
{
    static Implementation instance;
    return instance;
}

} // namespace fw
