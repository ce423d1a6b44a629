#pragma once

#include "platform/controls/PngObject.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

/// What the three picture controls share: one of their pictures is current, and is drawn over whatever lies beneath.
/// Setters that form definitions call begin in lower case.
class TPNGImageControl : public QWidget
{
public:
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton)> OnMouseDown;
    std::function<void(Qt::MouseButton)> OnMouseUp;
    std::function<void(QPoint)> OnMouseMove;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void()> OnPictureChange;

    QPointer<QWidget> FocusControl;

    /// Whether the control follows the size of the pictures that it is given from now on.
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    void setStretch(bool stretch) { Change(m_stretch, stretch); }
    /// Wins over stretching.
    void setTile(bool tile) { Change(m_tile, tile); }
    /// The bands at the top and bottom, and at the left and right, that keep their size when stretching.
    void SetFixedHeight(int pixels) { Change(m_fixedHeight, std::max(pixels, 0)); }
    void SetFixedWidth(int pixels) { Change(m_fixedWidth, std::max(pixels, 0)); }
    /// Both at once, for form definitions.
    void setFixedBorders(QSize pixels);
    void setIcon(const QPixmap& icon);
    void setIconOffsetX(int pixels) { Change(m_iconOffset.rx(), pixels); }
    void setIconOffsetY(int pixels) { Change(m_iconOffset.ry(), pixels); }
    void setPopupMenu(QMenu* menu);

    QSize sizeHint() const override { return m_wantedSize; }

protected:
    explicit TPNGImageControl(QWidget* parent);

    /// The picture to fall back on when none is current, and the one to show while disabled.
    virtual const TPNGObject& NormalPicture() const = 0;
    virtual const TPNGObject& DisabledPicture() const = 0;
    virtual void PaintOverPicture(QPainter&) {}
    virtual void MouseDown(Qt::MouseButton button);
    virtual void MouseUp(Qt::MouseButton button);

    /// Makes the picture current; false when it is empty or current already.
    bool ShowPicture(const TPNGObject& picture);
    /// Follows a change of one of the control's pictures; `exactSize` also lets the control shrink to it.
    void PictureChanged(const TPNGObject& picture, bool exactSize);
    bool HasPopupMenu() const { return m_popupMenu; }

    template <class Value>
    void Change(Value& field, const Value& value)
    {
        if (std::exchange(field, value) != value)
            update();
    }

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    const TPNGObject* m_current = nullptr;

private:
    void PaintPicture(QPainter& painter, const TPNGObject& picture) const;
    QImage SliceToSize(const TPNGObject& picture) const;

    QSize m_wantedSize{50, 50};
    bool m_autoSize = true;
    bool m_stretch = false;
    bool m_tile = false;
    int m_fixedHeight = 0;
    int m_fixedWidth = 0;
    QPixmap m_icon;
    QPoint m_iconOffset;
    QPointer<QMenu> m_popupMenu;
    bool m_pressed = false;
};

/// A button with a picture for each state of the mouse.
class TPNGImageButton : public TPNGImageControl
{
public:
    explicit TPNGImageButton(QWidget* parent = nullptr);

    TPNGObject PngOver;
    TPNGObject PngDown;
    TPNGObject PngUp;
    TPNGObject PngDisabled;
    TPNGObject PngImg;

    void setPngOver(const QPixmap& picture) { PngOver.Assign(picture.toImage()); }
    void setPngDown(const QPixmap& picture) { PngDown.Assign(picture.toImage()); }
    void setPngUp(const QPixmap& picture) { PngUp.Assign(picture.toImage()); }
    void setPngDisabled(const QPixmap& picture) { PngDisabled.Assign(picture.toImage()); }
    void setPngImg(const QPixmap& picture) { PngImg.Assign(picture.toImage()); }

    /// Drawn at the right while the button is enabled and has a popup menu.
    void setPopupArrow(const QPixmap& arrow);
    void setPopupArrowOffsetX(int pixels) { Change(m_arrowOffset.rx(), pixels); }
    void setPopupArrowOffsetY(int pixels) { Change(m_arrowOffset.ry(), pixels); }

protected:
    const TPNGObject& NormalPicture() const override { return PngImg; }
    const TPNGObject& DisabledPicture() const override { return PngDisabled; }
    void PaintOverPicture(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button) override;
    void MouseUp(Qt::MouseButton button) override;
    virtual bool FollowsPointer() const { return true; }

    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void MakeDisabledPng();

    QPixmap m_arrow;
    QPoint m_arrowOffset;
};

/// The same button with a caption, in the widget's font and text colour. Within a group one button stays down.
class TPNGImageButtonEx : public TPNGImageButton
{
public:
    explicit TPNGImageButtonEx(QWidget* parent = nullptr) : TPNGImageButton(parent) {}

    void setCaption(const QString& caption) { Change(m_caption, caption); }
    QString Caption() const { return m_caption; }
    void setCaptionOffsetX(int pixels) { Change(m_captionOffset.rx(), pixels); }
    void setCaptionOffsetY(int pixels) { Change(m_captionOffset.ry(), pixels); }
    void setAlignment(Qt::Alignment alignment) { Change(m_alignment, alignment); }
    /// 0 is no group.
    void setGroupIndex(int group) { m_groupIndex = group; }
    void setDown(bool down);
    bool Down() const { return m_down; }

protected:
    void MouseDown(Qt::MouseButton button) override;
    void MouseUp(Qt::MouseButton button) override;
    bool FollowsPointer() const override { return !m_down || m_groupIndex == 0; }
    void paintEvent(QPaintEvent* event) override;

private:
    void ReleaseGroup();

    QString m_caption;
    QPoint m_captionOffset;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_groupIndex = 0;
    bool m_down = false;
};

/// Shows one of three pictures, chosen by code.
class TPNGImageState : public TPNGImageControl
{
public:
    explicit TPNGImageState(QWidget* parent = nullptr);

    TPNGObject PngState1;
    TPNGObject PngState2;
    TPNGObject PngState3;
    TPNGObject StateDisabled;

    void setPngState1(const QPixmap& picture) { PngState1.Assign(picture.toImage()); }
    void setPngState2(const QPixmap& picture) { PngState2.Assign(picture.toImage()); }
    void setPngState3(const QPixmap& picture) { PngState3.Assign(picture.toImage()); }
    void setStateDisabled(const QPixmap& picture) { StateDisabled.Assign(picture.toImage()); }

    /// Any value but 2 and 3 means 1. Nothing happens when that state has no picture.
    void SetStateIndex(int index);
    int StateIndex() const { return m_stateIndex; }

protected:
    const TPNGObject& NormalPicture() const override { return PngState1; }
    const TPNGObject& DisabledPicture() const override { return StateDisabled; }
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int m_stateIndex = 1;
};
