#include "fw/ui/ControlRegistry.h"

#include <map>

namespace fw {
namespace {

std::map<QString, ControlFactory>& factories()
{
    static std::map<QString, ControlFactory> map;
    return map;
}

} // namespace

void RegisterControlClass(const QString& className, ControlFactory factory)
{
    factories()[className] = std::move(factory);
}

std::unique_ptr<Control> MakeControl(const QString& className)
{
    auto& f = factories();
    auto it = f.find(className);
    if (it == f.end() || !it->second)
        return nullptr;
    return it->second();
}

bool IsControlClassRegistered(const QString& className)
{
    return factories().count(className) != 0;
}

QStringList RegisteredControlClasses()
{
    QStringList names;
    for (const auto& [name, f] : factories())
        names << name;
    return names;
}

} // namespace fw
