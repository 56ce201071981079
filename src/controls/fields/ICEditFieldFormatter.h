#pragma once

#include "controls/fields/ICEditFieldFormatterInterface.h"

// The base of every formatter. Each interface operation raises the event
// of the same name without the "ICEditField_" prefix; a concrete formatter
// overrides only the events it needs and the rest keep harmless defaults
// (nothing, False or nil). The interface operations themselves are final.
//
// Escape always passes to the field; Return and Enter pass while their
// flags are set. Open sets AlwaysAllowReturnKey, so Return never reaches a
// concrete formatter unless its own Open clears the flag again.
class ICEditFieldFormatter : public ICEditFieldFormatterInterface {
public:
    ICEditFieldFormatter() = default;
    ~ICEditFieldFormatter() override = default;
    ICEditFieldFormatter(const ICEditFieldFormatter&) = delete;
    ICEditFieldFormatter& operator=(const ICEditFieldFormatter&) = delete;

    void ICEditField_Close() final;
    void ICEditField_Decrement() final;
    void ICEditField_DropObject(const fw::DragItem& item) final;
    void ICEditField_EnableMenuItems() final;
    QVariant ICEditField_GetValue() final;
    void ICEditField_GotFocus() final;
    void ICEditField_Increment() final;
    bool ICEditField_KeyDown(const QString& key) final;
    void ICEditField_LostFocus() final;
    bool ICEditField_MouseDown(std::int64_t x, std::int64_t y) final;
    void ICEditField_MouseEnter() final;
    void ICEditField_MouseExit() final;
    void ICEditField_MouseMove(std::int64_t x, std::int64_t y) final;
    void ICEditField_MouseUp(std::int64_t x, std::int64_t y) final;
    void ICEditField_Open(ICEditFormatField* field) final;
    void ICEditField_SelChange() final;
    bool ICEditField_SelectAll() final;
    bool ICEditField_SetValue(const QVariant& value) final;
    void ICEditField_TextChange() final;

    bool AlwaysAllowEnterKey = false;
    bool AlwaysAllowReturnKey = false;

    // The field served; nullptr before Open and after Close.
    ICEditFormatField* Owner() const { return mOwner; }

protected:
    // The field served, for the events: fails with fw::NilObjectException
    // while the formatter is not open on a field.
    ICEditFormatField& owner() const;

    virtual void Close() {}
    virtual void Decrement() {}
    virtual void DoEnableMenuItems() {}
    virtual void DropObject(const fw::DragItem&) {}
    virtual QVariant GetValue() { return QVariant(); }
    virtual void GotFocus() {}
    virtual void Increment() {}
    virtual bool KeyDown(const QString&) { return false; }
    virtual void LostFocus() {}
    virtual bool MouseDown(std::int64_t, std::int64_t) { return false; }
    virtual void MouseEnter() {}
    virtual void MouseExit() {}
    virtual void MouseMove(std::int64_t, std::int64_t) {}
    virtual void MouseUp(std::int64_t, std::int64_t) {}
    virtual void Open() {}
    virtual void SelChange() {}
    virtual bool SelectAll() { return false; }
    virtual bool SetValue(const QVariant&) { return false; }
    virtual void TextChange() {}

private:
    ICEditFormatField* mOwner = nullptr;
};
