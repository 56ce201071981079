#pragma once

#include "fw/ui/Color.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace fw {

class Graphics;
class Picture;
using PicturePtr = std::shared_ptr<Picture>;

// Direct pixel access to a picture. Points outside the picture read black
// and ignore writes.
class RGBSurface {
public:
    explicit RGBSurface(Picture& owner) : mOwner(owner) {}

    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Passes every red, green and blue value v through map[v]; entries are
    // clamped to 0..255 and a map shorter than 256 leaves the rest alone.
    void Transform(const std::vector<int>& map);

private:
    Picture& mOwner;
};

// An image with an optional mask picture of the same size (black opaque,
// white transparent, greys in between). Shared by reference: PicturePtr.
class Picture {
public:
    // A new picture is white; depth is kept for callers, every picture holds
    // 32-bit RGB pixels.
    Picture(int width, int height, int depth = 32);
    explicit Picture(const QImage& image);
    ~Picture();

    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    static PicturePtr New(int width, int height, int depth = 32);
    static PicturePtr FromImage(const QImage& image);
    // A picture file; nullptr when it cannot be read. An alpha channel in the
    // file becomes the mask.
    static PicturePtr Load(const QString& path);

    int Width() const { return mImage.width(); }
    int Height() const { return mImage.height(); }
    int Depth() const { return mDepth; }

    // The picture's own surface, kept while the picture lives.
    fw::Graphics& Graphics();
    fw::RGBSurface& RGBSurface();

    // The mask; with create True a missing mask is made, all black (every
    // pixel opaque). Without create it may be null.
    PicturePtr Mask(bool create = true);
    bool HasMask() const { return mMask != nullptr; }

    // 1: white pixels are transparent when the picture has no mask.
    int Transparent() const { return mTransparent; }
    void SetTransparent(int value) { mTransparent = value; }

    // The pixels (finishes any drawing in progress first).
    const QImage& Image() const;
    QImage& Image();
    // The pixels with the mask or Transparent applied as alpha.
    QImage Composite() const;

private:
    void finishDrawing() const;

    QImage mImage;
    int mDepth = 32;
    int mTransparent = 0;
    PicturePtr mMask;
    std::unique_ptr<fw::Graphics> mGraphics;
    std::unique_ptr<fw::RGBSurface> mSurface;
};

} // namespace fw
