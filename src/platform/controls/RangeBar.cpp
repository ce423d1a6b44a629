#include "platform/controls/RangeBar.h"

#include <algorithm>

namespace {

constexpr int StepsPerPixel = 10;

} // namespace

TRangeBar::TRangeBar(QWidget* parent) : QScrollBar(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    UpdateSlider();
    connect(this, &QScrollBar::valueChanged, this, [this](int steps) { SetPosition(float(steps) / StepsPerPixel); });
}

void TRangeBar::SetRange(int range)
{
    m_range = range;
    SetPosition(m_position);
}

void TRangeBar::SetWindow(int window)
{
    m_window = std::max(window, 0);
    SetPosition(m_position);
}

void TRangeBar::SetPosition(float position)
{
    const float before = std::exchange(m_position, std::clamp(position, 0.0f, float(Travel())));
    UpdateSlider();
    if (m_position != before && OnChange)
        OnChange();
}

void TRangeBar::setIncrement(int pixels)
{
    setSingleStep(pixels * StepsPerPixel);
}

int TRangeBar::Travel() const
{
    return std::max(m_range - m_window, 0);
}

void TRangeBar::UpdateSlider()
{
    const QSignalBlocker quiet(this);
    setRange(0, Travel() * StepsPerPixel);
    setPageStep(m_window * StepsPerPixel);
    setValue(qRound(double(m_position) * StepsPerPixel));
}
