#pragma once

namespace fw {

// One of the computer's screens; Screen(0) is the main screen. Sizes and
// places in pixels; the available area leaves out task bars and docks.
//     if (fw::Screen(0).AvailableWidth() < Left() + Width()) ...
// An index past the last screen throws fw::OutOfBoundsException.
class Screen {
public:
    explicit Screen(int index = 0);

    static int Count();

    int Left() const { return mLeft; }
    int Top() const { return mTop; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int AvailableLeft() const { return mAvailLeft; }
    int AvailableTop() const { return mAvailTop; }
    int AvailableWidth() const { return mAvailWidth; }
    int AvailableHeight() const { return mAvailHeight; }

private:
    int mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
    int mAvailLeft = 0, mAvailTop = 0, mAvailWidth = 0, mAvailHeight = 0;
};

} // namespace fw
