/*
 * Routes the text field's framework events through overridable Edit* methods that raise the
 * window's handlers, so a subclass can take any event before the window sees it. The focus flag is
 * set before the focus event is raised, so handlers already see the new state. The contextual menu
 * is built from the fixed kContextItems list, and its actions use the field's own text and
 * clipboard operations. With UseTrueTextChange, mTrueTextChangeBuffer holds the text at the last
 * raised TextChange and filters out repeats.
 */
#include "controls/fields/ICEditField.h"

#include "fw/core/TextFunctions.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/RaiseEvent.h"
#include "fw/ui/Services.h"

namespace {

const char* const kContextItems[] = {"Cut", "Copy", "Paste", "-", "Clear All", "Select All"};

} // namespace

ICEditField::ICEditField()
{
    DeclareEvent("DoEnableMenuItems", DoEnableMenuItems);
    DeclareEvent("DoSelectAll", DoSelectAll);
    AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return _EditSelectAll_Action(); });
}

ICEditField::~ICEditField() = default;

void ICEditField::SelectAll()
{
    // A DoSelectAll handler that returns true replaces the default whole-text selection.
    if (EditDoSelectAll())
        return;
    SetSelStart(0);
    SetSelLength(int(Text().size()));
}

bool ICEditField::_EditSelectAll_Action()
{
    SelectAll();
    return true;
}

bool ICEditField::OnConstructContextualMenu(fw::MenuItem& base, int, int)
{
    for (const char* text : kContextItems)
        base.AppendNew<fw::MenuItem>(QString(), QString::fromLatin1(text));
    return false;
}

bool ICEditField::OnContextualMenuAction(fw::MenuItem& item)
{
    const QString t = item.Text();
    if (fw::TextEquals(t, QStringLiteral("Cut"))) {
        // Cut is Copy followed by replacing the selection with nothing.
        Copy();
        SetSelText(QString());
    } else if (fw::TextEquals(t, QStringLiteral("Copy"))) {
        Copy();
    } else if (fw::TextEquals(t, QStringLiteral("Paste"))) {
        Paste();
    } else if (fw::TextEquals(t, QStringLiteral("Clear All"))) {
        SetText(QString());
    } else if (fw::TextEquals(t, QStringLiteral("Select All"))) {
        SelectAll();
    } else {
        // Captions are matched ignoring case; anything else, such as the "-" entry, only beeps.
        // Every action is reported as handled.
        fw::Beep();
    }
    return true;
}

void ICEditField::OnEnableMenuItems()
{
    EnableEditMenuItems();
    // Select All is enabled only when there is some text; the window's DoEnableMenuItems runs
    // afterwards, so its handler has the last say.
    if (fw::MenuItem* selectAll = fw::FindMenuItem(QStringLiteral("EditSelectAll")))
        selectAll->SetEnabled(Text().size() > 0);
    EditDoEnableMenuItems();
}

void ICEditField::OnGotFocus()
{
    mHasFocus = true;
    EditGotFocus();
}

void ICEditField::OnLostFocus()
{
    mHasFocus = false;
    EditLostFocus();
}

bool ICEditField::OnKeyDown(const QString& key)
{
    return EditKeyDown(key);
}

bool ICEditField::OnMouseDown(int x, int y)
{
    return EditMouseDown(x, y);
}

void ICEditField::OnTextChange()
{
    if (!UseTrueTextChange) {
        EditTextChange();
        return;
    }
    // Exact: a change of letter case alone is still a change of the text.
    if (Text() == mTrueTextChangeBuffer)
        return;
    // Reached only on a real change: with "abc" buffered, writing "abc" again raises nothing,
    // while "abd" raises TextChange. The buffer starts empty, so a first change to empty text is
    // not reported.
    EditTextChange();
    mTrueTextChangeBuffer = Text();
}

bool ICEditField::ApplySetting(const QString& key, const QVariant& value)
{
    // The key must match exactly; every other setting goes to fw::TextField.
    if (key == QLatin1String("UseTrueTextChange")) {
        UseTrueTextChange = value.toBool();
        return true;
    }
    return fw::TextField::ApplySetting(key, value);
}

void ICEditField::EditDoEnableMenuItems()
{
    fw::RaiseEvent(DoEnableMenuItems);
}

bool ICEditField::EditDoSelectAll()
{
    return fw::RaiseEvent(DoSelectAll);
}

void ICEditField::EditGotFocus()
{
    fw::RaiseEvent(GotFocus);
}

bool ICEditField::EditKeyDown(const QString& key)
{
    return fw::RaiseEvent(KeyDown, key);
}

void ICEditField::EditLostFocus()
{
    fw::RaiseEvent(LostFocus);
}

bool ICEditField::EditMouseDown(std::int64_t x, std::int64_t y)
{
    return fw::RaiseEvent(MouseDown, int(x), int(y));
}

void ICEditField::EditTextChange()
{
    fw::RaiseEvent(TextChange);
}
