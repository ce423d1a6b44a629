#pragma once

#include <QImage>
#include <QRegion>

// The pixels of a form's shadow. Every picture has 32 bits a pixel, with premultiplied colours.

/// How far the picture reaches beyond its form on each side.
inline constexpr int ShadowWidth = 16;

/// `first` times `second`, divided by 255 and rounded down.
std::uint8_t Premultiply(std::uint8_t first, std::uint8_t second);

/// Blurs the colours in place, with the distances 1 to `passes` in turn. The alpha stays.
void BlurBitmap(QImage& picture, int passes);

/// The shadow of a small square, from which that of any rectangle is put together.
QImage MakeShadowTemplate(const QColor& color, int blurPasses);
/// The template's corners, with its edges drawn out between them. The middle stays empty.
QImage NinePatchShadow(const QImage& shadowTemplate, QSize formSize);
/// The shadow of a form that is cut to a shape. `region` is in the picture's coordinates.
QImage RegionShadow(const QImage& formImage, const QRegion& region, const QColor& color, int blurPasses);

/// Lays the form's image, opaque, into the part of the picture that `region` names.
void PaintOwnerImage(QImage& picture, const QImage& formImage, const QRegion& region);
