#include "platform/controls/Brindle.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

void PaintFrame(QPainter& painter, const QRect& area, const QColor& border, const QBrush& fill)
{
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace

TBrindleCustomEdit::TBrindleCustomEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(3, 1, 3, 1);
}

void TBrindleCustomEdit::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void TBrindleCustomEdit::setUnfocusedColor(const QColor& color)
{
    m_unfocusedColor = color;
    update();
}

void TBrindleCustomEdit::setDisableColor(const QColor& color)
{
    m_disableColor = color;
    update();
}

namespace {

// Focus that leaves or comes back so stays with the window's control.
bool StaysWithTheControl(const QFocusEvent& event)
{
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

} // namespace

void TBrindleCustomEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool cameBack = std::exchange(m_keptFocus, false) && StaysWithTheControl(*event);
    if (!cameBack && OnEnter)
        OnEnter();
}

void TBrindleCustomEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_keptFocus = StaysWithTheControl(*event);
}

void TBrindleCustomEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QColor& border = !isEnabled() ? m_disableColor : hasFocus() ? m_borderColor : m_unfocusedColor;
    PaintFrame(painter, rect(), border, Qt::NoBrush);
}

void TBrindleEditEx::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    if (key == event->key())
        TBrindleCustomEdit::keyPressEvent(event);
}

void TBrindleEditEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    TBrindleCustomEdit::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

TBrindleComboBox::TBrindleComboBox(QWidget* parent) : QComboBox(parent)
{
    setAttribute(Qt::WA_Hover);
}

void TBrindleComboBox::paintEvent(QPaintEvent*)
{
    constexpr int ButtonWidth = 16;
    QPainter painter(this);
    const bool selected = isEnabled() && (hasFocus() || underMouse());
    PaintFrame(painter, rect(), selected ? m_selectBorderColor : m_unSelectBorderColor,
               isEnabled() ? clWhite : m_disableColor);
    painter.setPen(isEnabled() ? clBlack : clGrayText);
    painter.drawText(rect().adjusted(5, 0, -ButtonWidth, 0), Qt::AlignVCenter, currentText());

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(clGrayText, 1.2));
    painter.translate(width() - ButtonWidth / 2.0 - 1, height() / 2.0);
    painter.drawPolyline(QPolygonF({{-3.5, -1.5}, {0, 2}, {3.5, -1.5}}));
}

TBrindleCheckBox::TBrindleCheckBox(QWidget* parent) : QCheckBox(parent) {}

void TBrindleCheckBox::PaintThumb(QPainter& painter, const QRect& area, bool checked, bool focused)
{
    QRect thumb(0, 0, ThumbWidth, ThumbWidth);
    thumb.moveCenter(area.center());
    painter.save();
    PaintFrame(painter, thumb,
               focused   ? clBlack
               : checked ? clHighlight
                         : clBtnShadow,
               checked ? clHighlight : clWhite);
    if (checked) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(clWhite, 1.8));
        painter.translate(thumb.topLeft());
        painter.drawPolyline(QPolygonF({{3.2, 7.2}, {6, 10}, {11, 4.2}}));
    }
    painter.restore();
}

void TBrindleCheckBox::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TBrindleCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_color.isValid())
        painter.fillRect(rect(), m_color);
    PaintThumb(painter, rect(), isChecked(), hasFocus());
}

TModalSpeedButton::TModalSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setIconSize({18, 18});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TModalSpeedButton::GlyphSpace() const
{
    return icon().isNull() ? 0 : iconSize().width() + 4;
}

QSize TModalSpeedButton::sizeHint() const
{
    return {GlyphSpace() + fontMetrics().horizontalAdvance(text()) + 16, 28};
}

void TModalSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor& face = isDown() ? m_colorWhenDown : isEnabled() && underMouse() ? m_hotTrackColor : m_color;
    PaintFrame(painter, rect(), hasFocus() ? clHighlight : m_shadowColor, face);

    const int left = (width() - GlyphSpace() - fontMetrics().horizontalAdvance(text())) / 2;
    icon().paint(&painter, QRect(left, 0, iconSize().width(), height()), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(isEnabled() ? m_fontColor : clBtnShadow);
    painter.drawText(rect().adjusted(left + GlyphSpace(), 0, 0, 0), Qt::AlignVCenter, text());
}
