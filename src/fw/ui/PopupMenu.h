#pragma once

#include "fw/ui/Control.h"

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <vector>

class QComboBox;

namespace fw {

// A pop-up menu on a combo box.
//
// - Rows count from 0; ListIndex is the selected row, -1 for none.
// - Change fires once per real change of ListIndex, from the user or from
//   code. Setting the selected row again, or an index outside the rows (or
//   a separator), changes nothing and fires nothing.
// - Adding rows never selects one. DeleteAllRows fires Change only when a
//   row was selected; RemoveRow of the selected row leaves none selected
//   and fires Change, removing a row above it keeps it selected.
// - A press raises MouseDown before the menu opens; answering true keeps
//   it closed.
// - AboutToShow is raised at every opening of the menu, by the mouse or by
//   the keys that open it (F4, Alt+Down, Space), after MouseDown and
//   before the rows show: rows put in there are the rows shown.
class PopupMenu : public Control {
public:
    PopupMenu();
    ~PopupMenu() override;

    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void InsertRow(int row, const QString& text);
    // A line between rows; it counts as a row that cannot be selected.
    void AddSeparator();
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const { return int(mRows.size()); }
    int RowCount() const { return ListCount(); }

    // The text of a row; fw::OutOfBoundsException outside the rows.
    QString List(int row) const;
    void SetList(int row, const QString& text);
    const std::any& RowTag(int row) const;
    void SetRowTag(int row, std::any tag);
    bool IsSeparator(int row) const;

    int ListIndex() const { return mListIndex; }
    void SetListIndex(int row);
    int SelectedRowIndex() const { return ListIndex(); }
    void SetSelectedRowIndex(int row) { SetListIndex(row); }
    // The selected row's text; "" with none.
    QString Text() const;
    QString SelectedRowValue() const { return Text(); }

    void SetLayoutText(const QString& text) override;
    bool ApplySetting(const QString& key, const QVariant& value) override;

    std::function<void()> Change;
    virtual void OnChange();
    std::function<void()> AboutToShow;
    virtual void OnAboutToShow();

    QComboBox* Combo() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    struct Row {
        QString text;
        std::any tag;
        bool separator = false;
    };
    void checkRow(int row) const;
    void insertRow(int row, Row data);
    void showSelection();
    void changeSelection(int row);
    void userChose(int row);

    std::vector<Row> mRows;
    int mListIndex = -1;
};


} // namespace fw
