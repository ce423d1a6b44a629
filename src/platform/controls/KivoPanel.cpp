#include "platform/controls/KivoPanel.h"

#include <QPainter>

TKivoPanel::TKivoPanel(QWidget* parent) : QWidget(parent) {}

void TKivoPanel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TKivoPanel::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void TKivoPanel::setBorderWidth(int width)
{
    m_borderWidth = width;
    UpdateBorder();
}

void TKivoPanel::setBorderSides(Qt::Edges sides)
{
    m_borderSides = sides;
    UpdateBorder();
}

void TKivoPanel::setBackgroundPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void TKivoPanel::setStretchBackground(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TKivoPanel::UpdateBorder()
{
    const auto width = [this](Qt::Edge side) { return m_borderSides.testFlag(side) ? m_borderWidth : 0; };
    setContentsMargins(width(Qt::LeftEdge), width(Qt::TopEdge), width(Qt::RightEdge), width(Qt::BottomEdge));
    update();
}

void TKivoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_color.isValid())
        painter.fillRect(rect(), m_color);
    if (!m_picture.isNull())
        painter.drawPixmap(m_stretch ? rect() : m_picture.rect(), m_picture);
    for (const QRect& side : QRegion(rect()) - contentsRect())
        painter.fillRect(side, m_borderColor);
}
