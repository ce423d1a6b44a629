#pragma once

#include "platform/Look.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

/// What the two edit boxes share: a flat frame and an event on entering.
class TBrindleCustomEdit : public QLineEdit
{
public:
    /// Focus has moved here from another control, or the window's first focus is here; not when the focus comes back
    /// with its window or from a popup.
    std::function<void()> OnEnter;

    void setBorderColor(const QColor& color);
    void setUnfocusedColor(const QColor& color);
    void setDisableColor(const QColor& color);

protected:
    explicit TBrindleCustomEdit(QWidget* parent);
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_keptFocus = false;
    QColor m_borderColor = clHighlight;
    QColor m_unfocusedColor = clControlBorder;
    QColor m_disableColor = clControlBorder;
};

class TBrindleEdit : public TBrindleCustomEdit
{
public:
    explicit TBrindleEdit(QWidget* parent = nullptr) : TBrindleCustomEdit(parent) {}
};

/// An edit box whose owner sees its keys and double clicks first.
class TBrindleEditEx : public TBrindleCustomEdit
{
public:
    explicit TBrindleEditEx(QWidget* parent = nullptr) : TBrindleCustomEdit(parent) {}

    /// The handler consumes the key by setting it to 0.
    std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void()> OnDblClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

/// A flat drop-down list. "Selected" is having the focus or lying under the pointer.
class TBrindleComboBox : public QComboBox
{
public:
    explicit TBrindleComboBox(QWidget* parent = nullptr);

    void setSelectBorderColor(const QColor& color) { m_selectBorderColor = color; }
    void setUnSelectBorderColor(const QColor& color) { m_unSelectBorderColor = color; }
    void setDisableColor(const QColor& color) { m_disableColor = color; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_selectBorderColor = clHighlight;
    QColor m_unSelectBorderColor = clControlBorder;
    QColor m_disableColor = clGridLine;
};

/// A check box without a caption, drawn like those of the grid. Its `clicked` signal comes only from the user.
class TBrindleCheckBox : public QCheckBox
{
public:
    static constexpr int ThumbWidth = 14;

    explicit TBrindleCheckBox(QWidget* parent = nullptr);
    static void PaintThumb(QPainter& painter, const QRect& area, bool checked, bool focused = false);

    /// What lies around the box; transparent at first.
    void setColor(const QColor& color);
    QColor Color() const { return m_color; }
    QSize sizeHint() const override { return {ThumbWidth, ThumbWidth}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    QColor m_color;
};

/// A flat button with a caption and a glyph, which is its icon.
class TModalSpeedButton : public QAbstractButton
{
public:
    explicit TModalSpeedButton(QWidget* parent = nullptr);

    void setColor(const QColor& color) { m_color = color; }
    void setColorWhenDown(const QColor& color) { m_colorWhenDown = color; }
    void setHotTrackColor(const QColor& color) { m_hotTrackColor = color; }
    void setShadowColor(const QColor& color) { m_shadowColor = color; }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int GlyphSpace() const;

    QColor m_color = clWhite;
    QColor m_colorWhenDown = FromBgr(15527148);
    QColor m_hotTrackColor = FromBgr(16316920);
    QColor m_shadowColor = clControlBorder;
    QColor m_fontColor = clBlack;
};
