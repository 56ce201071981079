#pragma once

#include <QString>

// The font of toolbar item labels.
namespace ICToolbarKit {

inline QString ICToolbarLabelTextFont()
{
    return QStringLiteral("System");
}

// 0: the font's default size.
inline int ICToolbarLabelTextSize()
{
    return 0;
}

} // namespace ICToolbarKit
