#pragma once

#include "fw/ui/TextControl.h"

#include <QString>

class QPlainTextEdit;

namespace fw {

// A multi-line text ("TextArea" in layout tables). The text is always
// plain: what is set or pasted is shown literally, never read as mark-up.
//
// - TextChange fires once per actual change of the text, from the user or
//   from code; setting the same text fires nothing.
// - KeyDown is raised before the key is typed; true swallows it. Tab moves
//   the focus (layout setting AllowTabs true types it instead).
// - LimitText (also "MaximumCharactersAllowed") caps the characters and
//   LimitBytes the UTF-8 bytes that the user can type, paste, drop or enter
//   through an input method; what does not fit is cut between whole
//   characters. Text set from code is taken whole.
// - Positions count characters from 0; a line break counts one.
// - The area serves the Edit menu's Cut, Copy, Paste, Clear, Select All and
//   Undo while it has the focus, as a text field does.
// - Spell checking and styled-text settings are accepted and ignored.
class TextArea : public TextControl {
public:
    TextArea();
    ~TextArea() override;

    QString Text() const override;
    void SetText(const QString& text) override;
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    QString SelText() const override;
    // Replaces the selection (or inserts at the caret), as typing would.
    void SetSelText(const QString& text);

    bool ReadOnly() const { return mReadOnly; }
    void SetReadOnly(bool on);
    void SetLimitText(int limit) override;
    void SetLimitBytes(int bytes) override;
    // Shown at all times while on, as the area's frame.
    bool HasVerticalScrollbar() const { return mVScroll; }
    void SetHasVerticalScrollbar(bool on);
    // Without one, long lines wrap at the area's width.
    bool HasHorizontalScrollbar() const { return mHScroll; }
    void SetHasHorizontalScrollbar(bool on);

    void Copy();
    void Cut();
    void Paste();
    void Clear();
    void Undo();
    void SelectAll();

    void OnEnableMenuItems() override;

    bool ApplySetting(const QString& key, const QVariant& value) override;

    QPlainTextEdit* Editor() const;
    // What of inserted fits at the selection within the limits.
    QString FitAtSelection(const QString& inserted) const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Attached() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString mText; // before the widget exists
    bool mReadOnly = false;
    bool mVScroll = true;
    bool mHScroll = false;
};

} // namespace fw
