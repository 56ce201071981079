/*
 * The bevel button's widget and its row menu. BevelButtonWidget paints the owner's Value as a
 * sunken, on state and shows the menu indicator while HasMenu holds. A left press on a button with
 * a menu calls ShowMenu instead of the ordinary click. ShowMenu rebuilds a MenuItem tree from
 * mRows on every show, pops it up under the widget and maps the chosen item back to its row. Plain
 * clicks reach OnAction through the clicked signal connected in CreateWidget. ApplySetting handles
 * the layout keys it knows, accepts look-only keys without acting on them and passes the rest to
 * ButtonControl.
 */
#include "fw/ui/BevelButton.h"

#include "fw/core/Exceptions.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Guard.h"
#include "fw/ui/MenuItem.h"

#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace fw {

// The widget: a tool button that draws Value as its pressed state and
// hands presses to the menu while the button has one.
class BevelButtonWidget final : public QToolButton {
public:
    BevelButtonWidget(BevelButton* owner, QWidget* parent) : QToolButton(parent), mOwner(owner)
    {
        setFocusPolicy(Qt::NoFocus);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // The sunken look comes from the owner's flag at each paint, not from the tool button's
        // own checked state.
        if (mOwner && mOwner->Value())
            opt.state |= QStyle::State_Sunken | QStyle::State_On;
        if (mOwner && mOwner->HasMenu()) {
            opt.features |= QStyleOptionToolButton::HasMenu;
            // The whole button opens the menu, so the split-arrow popup feature is cleared.
            opt.features &= ~QStyleOptionToolButton::MenuButtonPopup;
        }
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The press is consumed here, so QToolButton never emits clicked for it and Action comes
        // only from a choice in the menu. The button is held down while the popup runs and
        // released afterwards. Guarded keeps an exception from ShowMenu inside this event handler.
        if (mOwner && mOwner->HasMenu() && e->button() == Qt::LeftButton) {
            e->accept();
            setDown(true);
            BevelButton* owner = mOwner;
            Guarded([owner] { owner->ShowMenu(); });
            setDown(false);
            return;
        }
        QToolButton::mousePressEvent(e);
    }

private:
    BevelButton* mOwner;
};

BevelButton::BevelButton() = default;

QWidget* BevelButton::CreateWidget(QWidget* parent)
{
    auto* b = new BevelButtonWidget(this, parent);
    // This fires only for clicks that mousePressEvent passed on to QToolButton, which means
    // buttons without a menu.
    QObject::connect(b, &QToolButton::clicked, this, [this] { Guarded([this] { OnAction(); }); });
    return b;
}

void BevelButton::SetValue(bool pressed)
{
    // An unchanged value causes no repaint.
    if (pressed == mValue)
        return;
    mValue = pressed;
    Refresh();
}

void BevelButton::AddRow(const QString& text)
{
    mRows << text;
    Refresh();
}

void BevelButton::DeleteAllRows()
{
    mRows.clear();
    // With the rows gone, no row can stay marked.
    mMenuValue = -1;
    Refresh();
}

QString BevelButton::List(int row) const
{
    if (row < 0 || row >= RowCount())
        throw OutOfBoundsException("bevel button menu row " + std::to_string(row) + " of "
                                   + std::to_string(RowCount()));
    return mRows[row];
}

void BevelButton::SetMenuValue(int row)
{
    // With 3 rows, 2 stays 2, while 3 or -2 become -1. There is no Refresh because the mark only
    // appears when the menu next opens.
    mMenuValue = row >= 0 && row < RowCount() ? row : -1;
}

bool BevelButton::ShowMenu()
{
    // With MenuStyle set but no rows, HasMenu is still true, so a press is consumed and nothing is
    // shown.
    if (mRows.isEmpty() || !EnabledInWindow())
        return false;
    MenuItem base;
    std::vector<MenuItem*> items;
    for (const QString& row : mRows) {
        items.push_back(base.AppendNew(row, row));
        // The item just appended sits at index size - 1, which is its row; for example, the second
        // row has size 2, so index 1.
        items.back()->SetChecked(int(items.size()) - 1 == mMenuValue);
    }
    QWidget* w = Widget();
    // The menu opens at the widget's bottom-left corner in global coordinates, or at the origin
    // when there is no widget.
    const QPoint g = w ? w->mapToGlobal(QPoint(0, w->height())) : QPoint();
    MenuItem* chosen = base.PopUp(g.x(), g.y());
    // Dismissing the menu still counts as shown, but MenuValue stays as it was and Action is not
    // raised.
    if (!chosen)
        return true;
    // The chosen item is matched by pointer, so rows with the same text still give their own
    // index.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == chosen) {
            mMenuValue = int(i);
            OnAction();
            break;
        }
    }
    return true;
}

bool BevelButton::ApplySetting(const QString& key, const QVariant& value)
{
    auto is = [&](const char* k) { return key == QLatin1String(k); };
    if (is("Value")) {
        SetValue(value.toBool());
        return true;
    }
    if (is("MenuStyle")) {
        mMenuStyle = value.toInt();
        Refresh();
        return true;
    }
    if (is("InitialValue")) {
        // Each non-empty line is appended after any rows that already exist.
        for (const QString& row : SplitLines(value.toString()))
            if (!row.isEmpty())
                AddRow(row);
        return true;
    }
    if (is("MenuValue")) {
        SetMenuValue(value.toInt());
        return true;
    }
    // Only style 0 is accepted; any other value reports the setting as not applied.
    if (is("ButtonStyle"))
        return value.toInt() == 0; // a push button; the pressed look is set in code
    // The original look's details; the style draws the button its own way.
    static const char* const ignored[] = {"BevelStyle", "CaptionAlignment", "CaptionPosition",
                                          "CaptionDelta", "IconAlignment", "IconDeltaX",
                                          "IconDeltaY", "HasBackgroundColor", "BackgroundColor",
                                          "TextColor", "Icon"};
    for (const char* k : ignored)
        if (is(k))
            return true;
    // Everything else, Caption included, goes to ButtonControl.
    return ButtonControl::ApplySetting(key, value);
}

} // namespace fw
