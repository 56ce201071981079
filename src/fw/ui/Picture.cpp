/*
 * Stores pixels as a 32-bit RGB QImage and keeps transparency apart, in a mask picture or the
 * Transparent setting, merging them into alpha only in Composite. Graphics and RGBSurface are made
 * at first request and live as long as the picture. Every Image() call suspends the Graphics
 * painter first, so RGBSurface reads and writes see the drawing that came before.
 */
#include "fw/ui/Picture.h"

#include "fw/ui/Graphics.h"

#include <QImageReader>

namespace fw {

Color RGBSurface::Pixel(int x, int y) const
{
    const QImage& img = mOwner.Image();
    if (!img.valid(x, y))
        return Color();
    // The alpha byte is dropped; only the 24-bit RGB value reaches Color.
    return Color(std::uint32_t(img.pixel(x, y) & 0xFFFFFFu));
}

void RGBSurface::SetPixel(int x, int y, Color c)
{
    QImage& img = mOwner.Image();
    if (!img.valid(x, y))
        return;
    img.setPixel(x, y, qRgb(c.Red(), c.Green(), c.Blue()));
}

void RGBSurface::Transform(const std::vector<int>& map)
{
    auto through = [&map](int v) {
        // Values past the map's end pass unchanged, e.g. with 128 entries a 200 stays 200.
        if (v >= int(map.size()))
            return v;
        int m = map[std::size_t(v)];
        // Clamped, e.g. an entry of 300 gives 255 and -5 gives 0.
        return m < 0 ? 0 : (m > 255 ? 255 : m);
    };
    QImage& img = mOwner.Image();
    for (int y = 0; y < img.height(); ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, so each line is read as such; the alpha
        // byte is written back as it was.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb p = line[x];
            line[x] = qRgba(through(qRed(p)), through(qGreen(p)), through(qBlue(p)), qAlpha(p));
        }
    }
}

Picture::Picture(int width, int height, int depth)
    : mImage(width > 0 ? width : 0, height > 0 ? height : 0, QImage::Format_RGB32),
      mDepth(depth)
{
    mImage.fill(Qt::white);
}

Picture::Picture(const QImage& image) : mImage(image.convertToFormat(QImage::Format_RGB32))
{
    if (image.hasAlphaChannel()) {
        mMask = std::make_shared<Picture>(image.width(), image.height(), 32);
        QImage& m = mMask->mImage;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The mask is alpha inverted: alpha 255 gives 0 (black, opaque), alpha 64 gives
                // 191.
                int v = 255 - qAlpha(image.pixel(x, y));
                m.setPixel(x, y, qRgb(v, v, v));
            }
    }
}

Picture::~Picture()
{
    // The surface's painter must end before the image goes.
    mGraphics.reset();
}

PicturePtr Picture::New(int width, int height, int depth)
{
    return std::make_shared<Picture>(width, height, depth);
}

PicturePtr Picture::FromImage(const QImage& image)
{
    return std::make_shared<Picture>(image);
}

PicturePtr Picture::Load(const QString& path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return FromImage(image);
}

fw::Graphics& Picture::Graphics()
{
    if (!mGraphics)
        mGraphics = std::make_unique<fw::Graphics>(&mImage);
    return *mGraphics;
}

fw::RGBSurface& Picture::RGBSurface()
{
    if (!mSurface)
        mSurface = std::make_unique<fw::RGBSurface>(*this);
    return *mSurface;
}

PicturePtr Picture::Mask(bool create)
{
    if (!mMask && create) {
        mMask = New(Width(), Height(), 32);
        // Black everywhere: a new mask leaves every pixel opaque.
        mMask->mImage.fill(Qt::black);
    }
    return mMask;
}

void Picture::finishDrawing() const
{
    if (mGraphics)
        mGraphics->Suspend();
}

const QImage& Picture::Image() const
{
    finishDrawing();
    return mImage;
}

QImage& Picture::Image()
{
    finishDrawing();
    return mImage;
}

QImage Picture::Composite() const
{
    const QImage& img = Image();
    // Without a mask and with Transparent other than 1, the RGB image is answered as it is.
    if (!mMask && mTransparent != 1)
        return img;
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    if (mMask) {
        QImage m = mMask->Image();
        // A mask of another size is scaled to the picture before use.
        if (m.size() != out.size())
            m = m.scaled(out.size());
        for (int y = 0; y < out.height(); ++y) {
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            auto* mk = reinterpret_cast<const QRgb*>(m.constScanLine(y));
            for (int x = 0; x < out.width(); ++x)
                o[x] = qRgba(qRed(o[x]), qGreen(o[x]), qBlue(o[x]), 255 - qGray(mk[x]));
        }
    } else {
        for (int y = 0; y < out.height(); ++y) {
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                if ((o[x] & 0xFFFFFFu) == 0xFFFFFFu)
                    o[x] = qRgba(255, 255, 255, 0);
        }
    }
    return out;
}

} // namespace fw
