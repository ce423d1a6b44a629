#pragma once

#include "platform/Look.h"

#include <QImage>
#include <QWidget>

/// A flat panel with an optional border and background picture. Its layout keeps clear of the border.
/// Setters begin in lower case here and in the other controls, because form definitions call them so.
class TKivoPanel : public QWidget
{
public:
    explicit TKivoPanel(QWidget* parent = nullptr);

    /// Without a colour, as at first, the panel is transparent.
    void setColor(const QColor& color);
    QColor Color() const { return m_color; }
    void setBorderColor(const QColor& color);
    void setBorderWidth(int width);
    void setBorderSides(Qt::Edges sides);
    Qt::Edges BorderSides() const { return m_borderSides; }
    void setBackgroundPicture(const QPixmap& picture);
    const QPixmap& BackgroundPicture() const { return m_picture; }
    /// Otherwise the picture is drawn at its own size from the top-left corner.
    void setStretchBackground(bool stretch);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void UpdateBorder();

    QColor m_color;
    QColor m_borderColor = clGridLine;
    int m_borderWidth = 0;
    Qt::Edges m_borderSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    QPixmap m_picture;
    bool m_stretch = true;
};
