#pragma once

#include <QImage>

#include <functional>
#include <span>

class QPixmap;

/// A picture with 8-bit alpha that tells its owner when it is replaced.
class TPNGObject
{
public:
    TPNGObject() = default;
    /// A blank, fully transparent picture.
    explicit TPNGObject(QSize size);
    Q_DISABLE_COPY_MOVE(TPNGObject)

    std::function<void(TPNGObject& changed)> OnChange;

    void Assign(const QImage& image);
    const QImage& Image() const { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }
    bool HasPalette() const { return m_image.colorCount() > 0; }

    /// Gives every pixel an alpha value of its own, keeping the colours.
    void CreateAlpha();
    /// The writable pixels of a row, with their alpha. Needs `CreateAlpha` first.
    std::span<QRgb> GetAlphaScanline(int row);
    /// Replaces a rectangle of the target by a part of this picture, scaled, alpha included.
    void DrawToPng(TPNGObject& target, const QRect& destination, const QRect& source) const;

private:
    QImage m_image;
};
