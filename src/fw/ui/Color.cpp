/*
 * Reads the system colours from the application palette. When there is no QGuiApplication (no
 * application object, or only a QCoreApplication), each function returns its fixed fallback
 * instead, so the colours are defined without a GUI. DisabledTextColor reads the Disabled group;
 * every other function reads the Active group.
 */
#include "fw/ui/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace fw {

namespace {

Color fromPalette(QPalette::ColorGroup group, QPalette::ColorRole role, std::uint32_t fallback)
{
    // qobject_cast returns null both for a null instance and for a non-GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Color(fallback);
    return Color::FromQColor(QGuiApplication::palette().color(group, role));
}

} // namespace

Color FillColor() { return fromPalette(QPalette::Active, QPalette::Window, 0xEFEFEF); }
Color TextColor() { return fromPalette(QPalette::Active, QPalette::WindowText, 0x000000); }
Color HighlightColor() { return fromPalette(QPalette::Active, QPalette::Highlight, 0x3C76C0); }
Color HighlightTextColor() { return fromPalette(QPalette::Active, QPalette::HighlightedText, 0xFFFFFF); }
Color DisabledTextColor() { return fromPalette(QPalette::Disabled, QPalette::WindowText, 0x808080); }
Color FrameColor() { return fromPalette(QPalette::Active, QPalette::Mid, 0xA0A0A0); }
Color DarkBevelColor() { return fromPalette(QPalette::Active, QPalette::Dark, 0x808080); }
Color LightBevelColor() { return fromPalette(QPalette::Active, QPalette::Light, 0xFFFFFF); }

} // namespace fw
