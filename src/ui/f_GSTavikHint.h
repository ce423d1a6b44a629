#pragma once

#include "platform/Look.h"
#include "platform/Text.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

class QPainterPath;

namespace Ui {
class frm_GSTavikHint;
}

inline constexpr QColor clBalloonFill = FromBgr(16512231);

/// Lays out and draws a text in lines of 50 bytes, never splitting a character.
class TDrawHint
{
public:
    void SetFont(const QFont& font) { FTextFont = font; }
    void SetBackColor(const QColor& color) { FBackColor = color; }

    /// Keeps the text for `DrawText`, and gives the room that its lines take.
    QSize Measure(const GbkText& text);
    void DrawText(QPainter& canvas, int x, int y) const;

    const QStringList& Lines() const { return m_lines; }
    int GetLineHeight() const;
    int GetCharWidth() const;
    int GetLineGap() const { return GetLineHeight() / 2; }

private:
    static constexpr int FWrapLength = 50;

    bool IsShort() const { return FText.Bytes().size() < FWrapLength; }
    int GetTextWidth() const;
    int GetTextHeight() const;

    QFont FTextFont;
    GbkText FText;
    QStringList m_lines;
    int FTextHeight = 0;
    int FTextWidth = 0;
    QColor FBackColor = clBalloonFill;
};

enum class TPointerSide { Top, Bottom };

/// Draws a balloon: a rounded body with a pointer.
class TDrawFrame
{
public:
    void SetBounds(const QRect& bounds) { FBounds = bounds; }
    void SetPointerSide(TPointerSide side) { FPointerSide = side; }
    void SetBorderColor(const QColor& color) { FBorderColor = color; }
    void SetFillColor(const QColor& color) { FFillColor = color; }

    void Paint(QPainter& canvas) const;

private:
    QRectF GetBodyRect() const;
    void AddOutline(QPainterPath& path, const QRectF& body) const;
    void AddPointer(QPainterPath& path, const QRectF& body) const;

    QRect FBounds;
    TPointerSide FPointerSide = TPointerSide::Top;
    QColor FBorderColor = FromBgr(15851676);
    QColor FFillColor = clBalloonFill;
};

/// Never shown: its definition holds the balloon's font, colours and pauses. Making one sets the application's pauses.
class Tfrm_GSTavikHint : public QWidget
{
public:
    Tfrm_GSTavikHint();
    ~Tfrm_GSTavikHint() override;

    QFont TextFont() const;
    QColor TextColor() const;
    QColor BorderColor() const;
    QColor BackColor() const;

private:
    void FormCreate();

    std::unique_ptr<Ui::frm_GSTavikHint> ui;
};

/// The balloon hint. It goes with the next press of the left button anywhere in the application, which still reaches
/// its target, or after the application's hide pause. Freeing any balloon ends the balloon mode.
class TCustomHint : public QWidget
{
public:
    TCustomHint();
    ~TCustomHint() override;

    /// While the mode is on, every tool tip of the application is a balloon. Switch it off before the module goes.
    static void SetCustomHintActive(bool active);

    /// Points at the rectangle's top-left corner on the screen. With the mode off it shows a plain tool tip.
    void ActivateHint(const QRect& rect, const GbkText& text);
    TPointerSide PointerSide() const { return FPointerSide; }
    const QStringList& Lines() const { return FDrawHint.Lines(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void DrawBalloon(QSize size);

    Tfrm_GSTavikHint FSettings;
    TDrawFrame FFrame;
    TDrawHint FDrawHint;
    QPixmap FBitmap;
    TPointerSide FPointerSide = TPointerSide::Top;
    QTimer m_hideTimer;
};
