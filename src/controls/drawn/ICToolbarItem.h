#pragma once

#include "fw/ui/Picture.h"

#include <QString>

#include <memory>
#include <vector>

namespace fw {
class Graphics;
}

// One button of the drawn toolbar: an identifier, a label, a help tag and an
// icon, from which it derives a pressed and a disabled icon when first
// needed. The toolbar places it (Left), enables it and draws it.
class ICToolbarItem {
public:
    enum State { kNormal = 0, kPressed = 1, kDisabled = 2 };

    ICToolbarItem();
    virtual ~ICToolbarItem();

    bool Enabled = false;
    QString HelpTag;
    QString identifier;
    QString Label;
    qint64 Left = 0;
    qint64 StandardWidth = 0;

    // nullptr clears all three icons; a picture replaces the normal icon only.
    virtual void setIcon(const fw::PicturePtr& icon);
    virtual qint64 WidthForDisplayMode(int mode);
    // Draws at Left in state 0 normal, 1 pressed, 2 disabled. An item
    // without an icon draws its label only.
    virtual void Draw(fw::Graphics& g, int state, int mode);
    virtual void CreatePressedIcon(const fw::PicturePtr& icon);
    virtual void CreateDisabledIcon(const fw::PicturePtr& icon);
    // Drops every icon; the toolbar calls nothing on the item afterwards.
    virtual void Close();

    // The icon for a state (0..2), or nullptr.
    fw::PicturePtr Icon(int state) const;

private:
    fw::PicturePtr DrawPressed(const fw::PicturePtr& icon);
    fw::PicturePtr DrawDisabled(const fw::PicturePtr& icon);
    void requireIconSet() const;

    std::vector<fw::PicturePtr> mIcon;
};

using ICToolbarItemPtr = std::shared_ptr<ICToolbarItem>;
