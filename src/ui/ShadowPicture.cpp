/*
 * Builds the soft shadow around a form as a premultiplied picture. A bright shape on black is
 * blurred, and the brightness that spills outside it becomes the alpha of the shadow's colour.
 * MakeShadowTemplate does this for a square, from which NinePatchShadow assembles the shadow of a
 * rectangular form; RegionShadow blurs the form's own image within a region instead.
 */
#include "ui/ShadowPicture.h"

#include <algorithm>
#include <array>

namespace {

constexpr int TemplateSize = 135;
constexpr int CornerSize = 32;
/// The template's row and column that stand for a whole edge.
constexpr int EdgeSample = 65;
constexpr QPoint FormOrigin(ShadowWidth, ShadowWidth);

// Products of two channel values scaled back to 0 to 255 and rounded down: 200 and 128 give 25600
// / 255, which is 100.
const auto PremultiplyTable = [] {
    std::array<std::array<std::uint8_t, 256>, 256> table{};
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j)
            table[i][j] = std::uint8_t(i * j / 255);
    }
    return table;
}();

QRgb* Row(QImage& picture, int y)
{
    return reinterpret_cast<QRgb*>(picture.scanLine(y));
}

template <class Change>
void ForEachPixel(QImage& picture, const QRegion& region, Change change)
{
    // Clipping to the picture keeps the row pointers in bounds, so callers may pass regions that
    // reach outside.
    for (const QRect& area : region& picture.rect()) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QRgb* row = Row(picture, y);
            for (int x = area.left(); x <= area.right(); ++x)
                change(row[x], QPoint(x, y));
        }
    }
}

/// Black and without alpha, with room for the shadow around a form of that size.
QImage NewPicture(QSize formSize)
{
    // The margin is added on all four sides, which puts the form's top left pixel at FormOrigin.
    QImage picture(formSize + 2 * QSize(ShadowWidth, ShadowWidth), QImage::Format_ARGB32_Premultiplied);
    picture.fill(0);
    return picture;
}

// Replaces each pixel's colour with the mean of its four diagonal neighbours at the given distance
// and keeps its alpha. It works in place, so rows above already hold values of this pass; reading
// from a copy would give a different picture. Beyond the border the nearest border pixel is used.
void BlurPass(QImage& picture, int distance)
{
    const auto ClampRow = [&](int y) { return std::clamp(y, 0, picture.height() - 1); };
    const auto ClampColumn = [&](int x) { return std::clamp(x, 0, picture.width() - 1); };
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = Row(picture, y);
        const QRgb* upper = Row(picture, ClampRow(y - distance));
        const QRgb* lower = Row(picture, ClampRow(y + distance));
        for (int x = 0; x < picture.width(); ++x) {
            const int left = ClampColumn(x - distance);
            const int right = ClampColumn(x + distance);
            const auto mean = [&](int (*channel)(QRgb)) {
                return (channel(upper[left]) + channel(upper[right]) + channel(lower[left]) + channel(lower[right])) >>
                       2;
            };
            row[x] = qRgba(mean(qRed), mean(qGreen), mean(qBlue), qAlpha(row[x]));
        }
    }
}

/// Outside `inside`, the blurred brightness becomes the alpha of the shadow's colour.
void Colorize(QImage& picture, const QRegion& inside, const QColor& color)
{
    ForEachPixel(picture, QRegion(picture.rect()) - inside, [rgb = color.rgb()](QRgb& pixel, QPoint) {
        // Blue alone serves as the brightness; in a blurred white shape the three channels are
        // equal. The colour is scaled by this alpha because the picture's format is premultiplied.
        const int alpha = qBlue(pixel);
        pixel = qRgba(Premultiply(qRed(rgb), alpha), Premultiply(qGreen(rgb), alpha), Premultiply(qBlue(rgb), alpha),
                      alpha);
    });
}

} // namespace

std::uint8_t Premultiply(std::uint8_t first, std::uint8_t second)
{
    return PremultiplyTable[first][second];
}

void BlurBitmap(QImage& picture, int passes)
{
    // The distance grows by one with each pass, which widens the spread; with 0 passes the picture
    // stays as it is.
    for (int distance = 1; distance <= passes; ++distance)
        BlurPass(picture, distance);
}

QImage MakeShadowTemplate(const QColor& color, int blurPasses)
{
    const QRect square(FormOrigin, QSize(TemplateSize - 2 * ShadowWidth, TemplateSize - 2 * ShadowWidth));
    QImage picture = NewPicture(square.size());
    // Alpha stays 0 because the blur leaves it alone and Colorize sets it only outside the shape.
    ForEachPixel(picture, square, [](QRgb& pixel, QPoint) { pixel = qRgba(255, 255, 255, 0); });
    BlurBitmap(picture, blurPasses);
    // The inside starts one row lower than the square, so the square's top row is coloured as
    // shadow too.
    Colorize(picture, square.adjusted(0, 1, 0, 0), color);
    return picture;
}

QImage NinePatchShadow(const QImage& shadowTemplate, QSize formSize)
{
    QImage picture = NewPicture(formSize);
    const auto tile = [&](const QRect& target, const QRect& source) {
        ForEachPixel(picture, target, [&](QRgb& pixel, QPoint at) {
            // The source repeats over the target. A corner has the same size in both, while an
            // edge sample one pixel thick is repeated along the whole edge.
            const QPoint step = at - target.topLeft();
            const uchar* row = shadowTemplate.scanLine(source.y() + step.y() % source.height());
            pixel = reinterpret_cast<const QRgb*>(row)[source.x() + step.x() % source.width()];
        });
    };

    // For a picture 300 wide, the right corners start at 268 and come from column 103 of the
    // template.
    const int right = picture.width() - CornerSize;
    const int bottom = picture.height() - CornerSize;
    constexpr int farCorner = TemplateSize - CornerSize;
    constexpr QSize corner(CornerSize, CornerSize);
    tile({{0, 0}, corner}, {{0, 0}, corner});
    tile({{right, 0}, corner}, {{farCorner, 0}, corner});
    tile({{0, bottom}, corner}, {{0, farCorner}, corner});
    tile({{right, bottom}, corner}, {{farCorner, farCorner}, corner});

    // One more than the shadow's width, so the top band includes the extra row that the template
    // colours.
    constexpr int band = ShadowWidth + 1;
    // The edges begin a pixel or two inside the corners and, being tiled later, overwrite them
    // there. The middle is left without alpha.
    constexpr int start = CornerSize - 1;
    tile({start, 0, right - start, band}, {EdgeSample, 0, 1, band});
    tile({start, picture.height() - band, right - start, band}, {EdgeSample, TemplateSize - band, 1, band});
    tile({0, start - 1, ShadowWidth, bottom - start + 1}, {0, EdgeSample, ShadowWidth, 1});
    tile({picture.width() - band, start, band, bottom - start}, {TemplateSize - band, EdgeSample, band, 1});
    return picture;
}

QImage RegionShadow(const QImage& formImage, const QRegion& region, const QColor& color, int blurPasses)
{
    QImage picture = NewPicture(formImage.size());
    PaintOwnerImage(picture, formImage, region);
    BlurBitmap(picture, blurPasses);
    // PaintOwnerImage made these pixels opaque for the blur; now their alpha is cleared, so only
    // the shadow outside the region shows.
    ForEachPixel(picture, region, [](QRgb& pixel, QPoint) { pixel &= RGB_MASK; });
    Colorize(picture, region, color);
    return picture;
}

void PaintOwnerImage(QImage& picture, const QImage& formImage, const QRegion& region)
{
    // The region is in picture coordinates, offset from the form's by FormOrigin. Cutting it to
    // the image's area keeps pixel() within bounds, and the mask makes each copied pixel opaque.
    ForEachPixel(picture, region & formImage.rect().translated(FormOrigin),
                 [&](QRgb& pixel, QPoint at) { pixel = formImage.pixel(at - FormOrigin) | ~RGB_MASK; });
}
