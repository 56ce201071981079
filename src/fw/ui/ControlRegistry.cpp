#include "fw/ui/ControlRegistry.h"

#include "fw/ui/CheckBox.h"
#include "fw/ui/ImageWell.h"
#include "fw/ui/Label.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/RadioButton.h"

#include <map>

namespace fw {
namespace {

std::map<QString, ControlFactory>& factories()
{
    static std::map<QString, ControlFactory> map;
    static bool builtins = false;
    if (!builtins) {
        // The layer's own controls; no static registration, so the linker
        // cannot drop them.
        builtins = true;
        map[QStringLiteral("Label")] = [] { return std::make_unique<Label>(); };
        map[QStringLiteral("StaticText")] = [] { return std::make_unique<Label>(); };
        map[QStringLiteral("PushButton")] = [] { return std::make_unique<PushButton>(); };
        map[QStringLiteral("CheckBox")] = [] { return std::make_unique<CheckBox>(); };
        map[QStringLiteral("RadioButton")] = [] { return std::make_unique<RadioButton>(); };
        map[QStringLiteral("ImageWell")] = [] { return std::make_unique<ImageWell>(); };
        map[QStringLiteral("PagePanel")] = [] { return std::make_unique<PagePanel>(); };
    }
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
