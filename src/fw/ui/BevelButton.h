#pragma once

#include "fw/ui/ButtonControl.h"

#include <QStringList>

namespace fw {

// A bevel button ("BevelButton" in layout tables): a push button that
// never takes the focus, drawn pressed while Value is true. Value is only
// its look: a click leaves it alone and raises Action.
//
// With a drop-down menu (layout setting MenuStyle other than 0, or rows
// added with AddRow) a press shows the rows through the contextual-menu
// service instead, the row of MenuValue checked; choosing one sets
// MenuValue to its row and raises Action, dismissing the menu raises
// nothing. Rows count from 0; MenuValue is -1 for none.
class BevelButton : public ButtonControl {
public:
    BevelButton();

    bool Value() const { return mValue; }
    void SetValue(bool pressed);

    bool HasMenu() const { return mMenuStyle != 0 || !mRows.isEmpty(); }
    void AddRow(const QString& text);
    void DeleteAllRows();
    int RowCount() const { return int(mRows.size()); }
    // The text of a row; fw::OutOfBoundsException outside the rows.
    QString List(int row) const;
    int MenuValue() const { return mMenuValue; }
    // Any row or -1; anything else leaves no row marked.
    void SetMenuValue(int row);

    // Shows the menu as a press does; false when there was nothing to show.
    bool ShowMenu();

    bool ApplySetting(const QString& key, const QVariant& value) override;
    bool AcceptsFocus() const override { return false; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    bool mValue = false;
    int mMenuStyle = 0;
    QStringList mRows;
    int mMenuValue = -1;
};

} // namespace fw
