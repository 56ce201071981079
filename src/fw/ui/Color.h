#pragma once

#include <QColor>
#include <cstdint>

namespace fw {

// An opaque RGB colour, &hRRGGBB. Plain value; converts to QColor for drawing.
class Color {
public:
    constexpr Color() = default;
    constexpr explicit Color(std::uint32_t rrggbb) : mValue(rrggbb & 0xFFFFFFu) {}

    constexpr int Red() const { return int((mValue >> 16) & 0xFF); }
    constexpr int Green() const { return int((mValue >> 8) & 0xFF); }
    constexpr int Blue() const { return int(mValue & 0xFF); }
    constexpr std::uint32_t Value() const { return mValue; }

    QColor ToQColor() const { return QColor(Red(), Green(), Blue()); }
    operator QColor() const { return ToQColor(); }
    static Color FromQColor(const QColor& c) { return Color(std::uint32_t(c.rgb() & 0xFFFFFFu)); }

    constexpr bool operator==(const Color&) const = default;

private:
    std::uint32_t mValue = 0;
};

// Components outside 0..255 are clamped.
constexpr Color RGB(int r, int g, int b)
{
    auto clamp = [](int v) { return std::uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return Color((clamp(r) << 16) | (clamp(g) << 8) | clamp(b));
}

// The system's colours, read from the application palette (fixed greys when
// there is no GUI application yet).
Color FillColor();          // window background
Color TextColor();          // ordinary text
Color HighlightColor();     // selection background
Color HighlightTextColor(); // text on the selection
Color DisabledTextColor();
Color FrameColor();
Color DarkBevelColor();
Color LightBevelColor();

} // namespace fw
