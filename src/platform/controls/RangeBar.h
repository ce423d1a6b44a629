#pragma once

#include <QScrollBar>

#include <functional>

/// A scroll bar with a fractional position. It moves a window over a range, both measured in pixels.
class TRangeBar : public QScrollBar
{
public:
    explicit TRangeBar(QWidget* parent = nullptr);

    /// The position has really changed, by the user or by code.
    std::function<void()> OnChange;

    void SetRange(int range);
    int Range() const { return m_range; }
    /// The part of the range that is in view at once.
    void SetWindow(int window);
    /// Kept from 0 to the range less the window.
    void SetPosition(float position);
    float Position() const { return m_position; }
    /// The step of the arrows.
    void setIncrement(int pixels);

private:
    int Travel() const;
    void UpdateSlider();

    int m_range = 0;
    int m_window = 0;
    float m_position = 0;
};
