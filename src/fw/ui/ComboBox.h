#pragma once

#include "fw/ui/TextControl.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace fw {

class Utf8LimitValidator;

// An editable text with a drop-down list of rows ("ComboBox" in layout
// tables).
//
// - Rows are appended with AddRow and count from 0; adding rows never
//   changes the text. Choosing a row from the list puts its text in.
// - While AutoComplete is on (the default), typing completes the text
//   inline from the first row that begins with it, ignoring letter case:
//   the typed part keeps its case and the rest is selected.
// - Text, SelStart, SelLength and SelText work as a text field's: positions
//   count characters from 0. TextChange fires once per actual change.
// - KeyDown is raised before the key is typed; true swallows it. Return,
//   Enter and Esc never add a row: they go on to the window's default and
//   cancel buttons.
// - LimitText caps the characters, LimitBytes the UTF-8 bytes that the
//   user can type, paste or drop (0: no limit); see TextField. Pasted and
//   dropped text comes in on one line, a row's text as it is.
// - The text serves the Edit menu as a text field's does.
class ComboBox : public TextControl {
public:
    ComboBox();
    ~ComboBox() override;

    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    // The text of a row; fw::OutOfBoundsException outside the rows.
    QString List(int row) const;

    QString Text() const override;
    void SetText(const QString& text) override;
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    QString SelText() const override;

    bool AutoComplete() const { return mAutoComplete; }
    void SetAutoComplete(bool on);
    void SetLimitText(int limit) override;
    void SetLimitBytes(int bytes) override;

    void OnEnableMenuItems() override;

    void SetLayoutText(const QString& text) override;
    bool ApplySetting(const QString& key, const QVariant& value) override;

    QComboBox* Combo() const;
    QLineEdit* LineEdit() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Attached() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChangedByWidget();

    bool mAutoComplete = true;
    bool mQuiet = false;
    Utf8LimitValidator* mValidator = nullptr;
};

} // namespace fw
