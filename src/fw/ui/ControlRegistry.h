#pragma once

#include "fw/ui/Control.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace fw {

using ControlFactory = std::function<std::unique_ptr<Control>()>;

// Layout tables name control classes. Each library registers its classes in
// one Register...Controls() function (this layer's: RegisterStandardControls),
// called from main and from each test main, never from a static initialiser.
// Registering a name again replaces the factory.
void RegisterControlClass(const QString& className, ControlFactory factory);
// The same with a factory that makes a C:
//     fw::RegisterControlClass<ICToolbar>("ICToolbar");
template <class C>
void RegisterControlClass(const QString& className)
{
    RegisterControlClass(className, [] { return std::make_unique<C>(); });
}
// nullptr for an unknown class.
std::unique_ptr<Control> MakeControl(const QString& className);
bool IsControlClassRegistered(const QString& className);
QStringList RegisteredControlClasses();

} // namespace fw
