#include "platform/controls/PngObject.h"

#include <QPainter>

TPNGObject::TPNGObject(QSize size) : m_image(size, QImage::Format_ARGB32)
{
    m_image.fill(Qt::transparent);
}

void TPNGObject::Assign(const QImage& image)
{
    m_image = image;
    if (OnChange)
        OnChange(*this);
}

void TPNGObject::CreateAlpha()
{
    m_image.convertTo(QImage::Format_ARGB32);
}

std::span<QRgb> TPNGObject::GetAlphaScanline(int row)
{
    return {reinterpret_cast<QRgb*>(m_image.scanLine(row)), std::size_t(Width())};
}

void TPNGObject::DrawToPng(TPNGObject& target, const QRect& destination, const QRect& source) const
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    QPainter painter(&target.m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(destination, m_image, source);
}
