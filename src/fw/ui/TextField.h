#pragma once

#include "fw/ui/DragItem.h"
#include "fw/ui/TextControl.h"

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QLineEdit;

namespace fw {

class Utf8LimitValidator;

// A single-line text field ("TextField", "EditField" in layout tables).
//
// Text, selection and limits work as TextControl says; SelChange fires once
// per change of the selection. Pasted and dropped text comes in on one
// line, each line break and tab as a space (SingleLineEdit).
//
// The field serves the Edit menu's Cut, Copy, Paste, Clear, Select All and
// Undo while it has the focus and enables them in the enabling pass;
// subclasses replace single handlers with AddMenuHandler.
//
// The contextual menu is the one the control builds in
// OnConstructContextualMenu: it is shown whenever that leaves items in the
// base menu, and Qt's own menu of the widget is never shown.
//
// With RefusesOutsideText set, text reaches the field only by typing and
// from code (and the contextual menu built by the control): the X11
// selection paste, drops (DropObject is still raised), input-method text,
// keyboard paste and the widget's undo and redo are refused.
class TextField : public TextControl {
public:
    TextField();
    ~TextField() override;

    QString Text() const override;
    void SetText(const QString& text) override;
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    QString SelText() const override;
    // Replaces the selection (or inserts at the caret).
    void SetSelText(const QString& text);

    // The character under a control-local point: 0 to Len(Text), where
    // Len(Text) stands for a point right of the last character.
    int CharPosAtXY(int x, int y) const;

    // The pointer shown over the field; nothing for the field's own I-beam.
    std::optional<Qt::CursorShape> MouseCursor() const { return mCursor; }
    void SetMouseCursor(std::optional<Qt::CursorShape> cursor);

    void SetLimitText(int limit) override;
    // Bytes the user can type, paste or drop; text set from code may come
    // from a file and must not be lost.
    void SetLimitBytes(int bytes) override;
    bool ReadOnly() const { return mReadOnly; }
    void SetReadOnly(bool on);

    bool RefusesOutsideText() const { return mRefuseOutside; }
    void SetRefusesOutsideText(bool on);

    // Clipboard commands on the selection.
    void Copy();
    void Cut();
    // Inserts the clipboard's text at the selection, each line break and
    // tab as a space (ignores RefusesOutsideText: the caller decided).
    void Paste();
    // Removes the selection.
    void Clear();
    void Undo();
    virtual void SelectAll();

    // Events that the window binds.
    std::function<void()> SelChange;
    std::function<void(const DragItem& item, int action)> DropObject;

    virtual void OnSelChange();
    virtual void OnDropObject(const DragItem& item, int action);
    void OnEnableMenuItems() override;

    bool ApplySetting(const QString& key, const QVariant& value) override;

    // The widget, for tests and for controls that place things beside it.
    QLineEdit* LineEdit() const;

protected:
    // The text field's own enabling of the Edit menu (without raising
    // EnableMenuItems): Cut, Copy and Clear by the selection, Paste by the
    // clipboard, Select All by the text, Undo by the widget's history.
    void EnableEditMenuItems();

    QWidget* CreateWidget(QWidget* parent) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TextFieldEdit;
    void selectionMaybeChanged();
    bool handleContextMenu(int x, int y);
    bool handleDrop(QEvent* event);

    QString mText; // before the widget exists
    std::optional<Qt::CursorShape> mCursor;
    Utf8LimitValidator* mValidator = nullptr;
    bool mReadOnly = false;
    bool mRefuseOutside = false;
    int mLastSelStart = 0;
    int mLastSelLength = 0;
};


} // namespace fw
