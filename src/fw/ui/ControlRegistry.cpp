/*
 * Maps layout-table class names to factories that make new controls. The map is a function-local
 * static that factories() fills with this layer's controls on first use, so any later registration
 * lands after the built-ins and can replace one of them. MakeControl looks the name up and calls
 * the factory; names must match exactly, letter case included.
 */
#include "fw/ui/ControlRegistry.h"

#include "fw/ui/BevelButton.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/ImageWell.h"
#include "fw/ui/Label.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/ProgressBar.h"
#include "fw/ui/ProgressWheel.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/RadioButton.h"
#include "fw/ui/TabPanel.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/UpDownArrows.h"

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
        // Label and StaticText make the same class, as do ProgressWheel and ChasingArrows below.
        map[QStringLiteral("Label")] = [] { return std::make_unique<Label>(); };
        map[QStringLiteral("StaticText")] = [] { return std::make_unique<Label>(); };
        map[QStringLiteral("PushButton")] = [] { return std::make_unique<PushButton>(); };
        map[QStringLiteral("CheckBox")] = [] { return std::make_unique<CheckBox>(); };
        map[QStringLiteral("RadioButton")] = [] { return std::make_unique<RadioButton>(); };
        map[QStringLiteral("ImageWell")] = [] { return std::make_unique<ImageWell>(); };
        map[QStringLiteral("PagePanel")] = [] { return std::make_unique<PagePanel>(); };
        map[QStringLiteral("BevelButton")] = [] { return std::make_unique<BevelButton>(); };
        map[QStringLiteral("UpDownArrows")] = [] { return std::make_unique<UpDownArrows>(); };
        map[QStringLiteral("ComboBox")] = [] { return std::make_unique<ComboBox>(); };
        map[QStringLiteral("TextArea")] = [] { return std::make_unique<TextArea>(); };
        map[QStringLiteral("TabPanel")] = [] { return std::make_unique<TabPanel>(); };
        map[QStringLiteral("ProgressBar")] = [] { return std::make_unique<ProgressBar>(); };
        map[QStringLiteral("ProgressWheel")] = [] { return std::make_unique<ProgressWheel>(); };
        map[QStringLiteral("ChasingArrows")] = [] { return std::make_unique<ProgressWheel>(); };
    }
    return map;
}

} // namespace

void RegisterControlClass(const QString& className, ControlFactory factory)
{
    // Overwrites any earlier factory of that name, built-in ones included.
    factories()[className] = std::move(factory);
}

std::unique_ptr<Control> MakeControl(const QString& className)
{
    auto& f = factories();
    auto it = f.find(className);
    // Unknown names and empty factories both yield nullptr, so callers must check the result.
    if (it == f.end() || !it->second)
        return nullptr;
    return it->second();
}

bool IsControlClassRegistered(const QString& className)
{
    // An entry counts even when its factory is empty, so this can be true while MakeControl
    // answers nullptr.
    return factories().count(className) != 0;
}

QStringList RegisteredControlClasses()
{
    QStringList names;
    // Names come out in std::map order, sorted by QString comparison.
    for (const auto& [name, f] : factories())
        names << name;
    return names;
}

} // namespace fw
