#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace fw {
class DragItem;
}
class ICEditFormatField;

// What a formatted field hands to its formatter: every focus, key, mouse,
// selection, text, drop and menu-enabling event, and every request to read,
// set or step its value. Values are variants: invalid for nil, or a boxed
// number or fw::Date (see FieldValue.h).
class ICEditFieldFormatterInterface {
public:
    virtual ~ICEditFieldFormatterInterface() = default;

    virtual void ICEditField_Close() = 0;
    virtual void ICEditField_Decrement() = 0;
    virtual void ICEditField_DropObject(const fw::DragItem& item) = 0;
    virtual void ICEditField_EnableMenuItems() = 0;
    virtual QVariant ICEditField_GetValue() = 0;
    virtual void ICEditField_GotFocus() = 0;
    virtual void ICEditField_Increment() = 0;
    virtual bool ICEditField_KeyDown(const QString& key) = 0;
    virtual void ICEditField_LostFocus() = 0;
    virtual bool ICEditField_MouseDown(std::int64_t x, std::int64_t y) = 0;
    virtual void ICEditField_MouseEnter() = 0;
    virtual void ICEditField_MouseExit() = 0;
    virtual void ICEditField_MouseMove(std::int64_t x, std::int64_t y) = 0;
    virtual void ICEditField_MouseUp(std::int64_t x, std::int64_t y) = 0;
    virtual void ICEditField_Open(ICEditFormatField* field) = 0;
    virtual void ICEditField_SelChange() = 0;
    virtual bool ICEditField_SelectAll() = 0;
    virtual bool ICEditField_SetValue(const QVariant& value) = 0;
    virtual void ICEditField_TextChange() = 0;
};
