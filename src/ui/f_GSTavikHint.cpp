/*
 * Shows hints as balloons with a pointer, on a direct call or, through an event filter on the
 * application, in place of ordinary tool tips. ActivateHint measures the wrapped text, places the
 * window below or above the point and has the balloon drawn into a pixmap, which paintEvent only
 * copies. Fonts, colours and pauses come from a settings form. One flag shared by the whole module
 * switches between balloons and plain tool tips.
 */
#include "ui/f_GSTavikHint.h"

#include "platform/Form.h"
#include "ui_frm_GSTavikHint.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>

namespace {

// Cleared by the destructor of any balloon, including the one inside TApplicationHints.
bool CustomHintActive = false;

/// Shows the tool tips of the whole application as balloons, for as long as it lives.
class TApplicationHints : public QObject
{
public:
    TApplicationHints()
    {
        m_pause.setSingleShot(true);
        m_pause.callOnTimeout(this, Bind(&m_balloon, [this] { ShowHint(); }));
        qApp->installEventFilter(this);
    }
    ~TApplicationHints() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
            if (HasHint(receiver)) {
                m_pointedAt = static_cast<QWidget*>(receiver);
                // Starting a running timer restarts it, so a pointer that crosses several widgets
                // brings up only the last one's hint.
                m_pause.start(Application->HintPause);
            }
            return false;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
            if (receiver == m_pointedAt) {
                // This also cancels a pause still running: the timer fires, but ShowHint finds no
                // widget.
                m_pointedAt.clear();
                m_balloon.hide();
            }
            return false;
        case QEvent::ToolTip:
            // Swallows the ordinary tool tip where a balloon appears, or both would show.
            return HasHint(receiver);
        default:
            return false;
        }
    }

private:
    static bool HasHint(QObject* object)
    {
        return CustomHintActive && object->isWidgetType() && !static_cast<QWidget*>(object)->toolTip().isEmpty();
    }

    // Below the widget, since a balloon under the pointer would make it leave.
    void ShowHint()
    {
        // Also null when the widget was deleted during the pause.
        if (!m_pointedAt)
            return;
        const QPoint below = m_pointedAt->mapToGlobal(QPoint(m_pointedAt->width() / 2, m_pointedAt->height()));
        m_balloon.ActivateHint({below, QSize()}, GbkText(m_pointedAt->toolTip()));
    }

    TCustomHint m_balloon;
    QTimer m_pause;
    QPointer<QWidget> m_pointedAt;
};

std::unique_ptr<TApplicationHints> applicationHints;

// A trail byte can look like a lead byte, so only a walk from the start finds where the characters begin.
QStringList WrapBytes(const QByteArray& bytes, int wrapLength)
{
    QStringList lines;
    // With a wrap length of 50, 120 Latin bytes give lines of 50, 50 and 20. After 49 Latin bytes
    // a two-byte character no longer fits, so the line ends at 49 and the character opens the
    // next. The wrap length must be at least 2, or such a character would never fit and the loop
    // would not advance.
    for (qsizetype start = 0, end = 0; start < bytes.size(); start = end) {
        while (end < bytes.size()) {
            // A lead byte that ends the text takes `end` one past it; the copy is cut to the bytes
            // present and the loop still stops.
            const int length = uchar(bytes[end]) > 0x80 ? 2 : 1;
            if (end + length - start > wrapLength)
                break;
            end += length;
        }
        lines += GbkText::FromBytes(bytes.mid(start, end - start)).ToString();
    }
    return lines;
}

int NumberIn(const QLineEdit* edit, int fallback)
{
    bool valid = false;
    const int number = edit->text().toInt(&valid);
    return valid ? number : fallback;
}

QColor FontColorOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

int DesktopBottom(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    // A point off every screen counts as on the primary one. Top plus height is the first row
    // below the screen, 1080 for a height of 1080, where QRect::bottom() would give 1079.
    const QRect desktop = (screen ? screen : QGuiApplication::primaryScreen())->geometry();
    return desktop.top() + desktop.height();
}

} // namespace

QSize TDrawHint::Measure(const GbkText& text)
{
    FText = text;
    // The font has to be set by now, and the lines have to exist before the width and height are
    // taken from them.
    m_lines = WrapBytes(text.Bytes(), FWrapLength);
    FTextWidth = GetTextWidth();
    FTextHeight = GetTextHeight();
    return {FTextWidth, FTextHeight};
}

int TDrawHint::GetLineHeight() const
{
    return QFontMetrics(FTextFont).height();
}

int TDrawHint::GetCharWidth() const
{
    return QFontMetrics(FTextFont).horizontalAdvance(QString("中"));
}

// In a font that stands in for 宋体, two Latin characters can be wider than a Chinese one.
int TDrawHint::GetTextWidth() const
{
    // A text of 50 bytes or more gets at least the room of 25 Chinese characters, 300 pixels at 12
    // each; a shorter one is as wide as its line.
    int width = IsShort() ? 0 : FWrapLength / 2 * GetCharWidth();
    for (const QString& line : m_lines)
        width = std::max(width, QFontMetrics(FTextFont).horizontalAdvance(line));
    return width;
}

int TDrawHint::GetTextHeight() const
{
    // With a line height of 16 the gap is 8, so three lines take 72, a gap after the last
    // included. A short text takes 16, even when it is empty.
    return IsShort() ? GetLineHeight() : (GetLineGap() + GetLineHeight()) * int(m_lines.size());
}

void TDrawHint::DrawText(QPainter& canvas, int x, int y) const
{
    canvas.fillRect(x, y, FTextWidth, FTextHeight, FBackColor);
    canvas.setFont(FTextFont);
    for (const QString& line : m_lines) {
        canvas.drawText(x, y, FTextWidth, GetLineHeight(), Qt::TextSingleLine | Qt::TextDontClip, line);
        y += GetLineGap() + GetLineHeight();
    }
}

QRectF TDrawFrame::GetBodyRect() const
{
    // The pointer is 9 high and the body starts 11 from the edge on that side, so 2 pixels remain
    // for the half of the border that lies outside the outline.
    return FPointerSide == TPointerSide::Top ? FBounds.adjusted(2, 11, -4, -2) : FBounds.adjusted(2, 0, -4, -13);
}

// Clockwise from the top-left corner.
void TDrawFrame::AddOutline(QPainterPath& path, const QRectF& body) const
{
    constexpr int Arc = 10;
    // Arc is the diameter, so the corners have a radius of 5. A negative sweep runs clockwise, and
    // arcTo first draws a line from where the path stands, which makes the straight edges. The
    // pointer therefore has to be added between the two corners of its edge.
    path.arcMoveTo(body.left(), body.top(), Arc, Arc, 180);
    path.arcTo(body.left(), body.top(), Arc, Arc, 180, -90);
    if (FPointerSide == TPointerSide::Top)
        AddPointer(path, body);
    path.arcTo(body.right() - Arc, body.top(), Arc, Arc, 90, -90);
    path.arcTo(body.right() - Arc, body.bottom() - Arc, Arc, Arc, 0, -90);
    if (FPointerSide == TPointerSide::Bottom)
        AddPointer(path, body);
    path.arcTo(body.left(), body.bottom() - Arc, Arc, Arc, 270, -90);
    path.closeSubpath();
}

void TDrawFrame::AddPointer(QPainterPath& path, const QRectF& body) const
{
    constexpr int HalfBase = 8;
    constexpr int Height = 9;
    const bool onTop = FPointerSide == TPointerSide::Top;
    // At the bottom the path runs from right to left, so the same steps are turned round. With the
    // middle at 52, the top visits x 44, 52, 60 and the bottom 60, 52, 44.
    const int direction = onTop ? 1 : -1;
    const QPointF middle(body.left() + int(body.width()) / 2, onTop ? body.top() : body.bottom());
    for (const QPoint step : {QPoint(-HalfBase, 0), QPoint(0, -Height), QPoint(HalfBase, 0)})
        path.lineTo(middle + step * direction);
}

void TDrawFrame::Paint(QPainter& canvas) const
{
    QPainterPath path;
    AddOutline(path, GetBodyRect());
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    // The fill comes second and covers the inner half of the 3-pixel border.
    canvas.strokePath(path, QPen(FBorderColor, 3));
    canvas.fillPath(path, FFillColor);
    canvas.restore();
}

Tfrm_GSTavikHint::Tfrm_GSTavikHint() : ui(std::make_unique<Ui::frm_GSTavikHint>())
{
    InstallFontSubstitutes();
    ui->setupUi(this);
    // A widget is normally polished when first shown, which never happens to this one, yet its
    // fonts and colours are read.
    ensurePolished();
    FormCreate();
}

Tfrm_GSTavikHint::~Tfrm_GSTavikHint() = default;

void Tfrm_GSTavikHint::FormCreate()
{
    // Both pauses are in milliseconds and take the fallback when the field holds no whole number.
    Application->HintHidePause = NumberIn(ui->edt_HHPause, 60000);
    Application->HintPause = NumberIn(ui->edt_HintPause, 500);
}

QFont Tfrm_GSTavikHint::TextFont() const
{
    return ui->lbl_Font->font();
}

QColor Tfrm_GSTavikHint::TextColor() const
{
    return FontColorOf(ui->lbl_Font);
}

QColor Tfrm_GSTavikHint::BorderColor() const
{
    return FontColorOf(ui->lbl_BorderColor);
}

QColor Tfrm_GSTavikHint::BackColor() const
{
    return FontColorOf(ui->lbl_BgkColor);
}

TCustomHint::TCustomHint() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.callOnTimeout(this, &QWidget::hide);
}

TCustomHint::~TCustomHint()
{
    CustomHintActive = false;
    qApp->removeEventFilter(this);
}

void TCustomHint::SetCustomHintActive(bool active)
{
    // The old balloon's destructor clears the flag, so the flag is set only after this.
    applicationHints.reset();
    if (active)
        applicationHints = std::make_unique<TApplicationHints>();
    CustomHintActive = active;
}

void TCustomHint::ActivateHint(const QRect& rect, const GbkText& text)
{
    const QPoint point = rect.topLeft();
    if (!CustomHintActive)
        return QToolTip::showText(point, text.ToString());

    FDrawHint.SetFont(FSettings.TextFont());
    // Leaves 15 pixels on either side of the text, and 39 in height: 24 on the pointer's side and
    // 15 on the other.
    const QSize size = FDrawHint.Measure(text) + QSize(30, 39);
    // Puts the pointer's tip on the point. For a size 330 wide the window starts 164 to the left
    // of it, and the frame draws the tip at 2 + 324 / 2 = 164.
    QRect bounds(point.x() - size.width() / 2 + 1, point.y(), size.width() - 1, size.height());
    const bool fitsBelow = point.y() + size.height() <= DesktopBottom(point);
    // Above, the lower edge stays 15 pixels clear of the point: at y 1000 a balloon 111 high
    // starts at 874.
    if (!fitsBelow)
        bounds.translate(0, -size.height() - 15);
    FPointerSide = fitsBelow ? TPointerSide::Top : TPointerSide::Bottom;
    setGeometry(bounds);

    DrawBalloon(size);
    show();
    // A balloon that is already visible is not repainted by show, so the new picture needs this.
    update();
    qApp->installEventFilter(this);
    m_hideTimer.start(Application->HintHidePause);
}

void TCustomHint::DrawBalloon(QSize size)
{
    // The pixmap is sized in device pixels: at a ratio of 2, a size of 330 by 111 gets 660 by 222.
    // Setting the ratio lets the drawing below go on in logical units.
    FBitmap = QPixmap(size * devicePixelRatio());
    FBitmap.setDevicePixelRatio(devicePixelRatio());
    FBitmap.fill(Qt::transparent);
    {
        // The block ends the painter before the mask is taken from the pixmap.
        QPainter canvas(&FBitmap);
        FFrame.SetBounds({QPoint(), size});
        FFrame.SetPointerSide(FPointerSide);
        FFrame.SetBorderColor(FSettings.BorderColor());
        FFrame.SetFillColor(FSettings.BackColor());
        FFrame.Paint(canvas);

        canvas.setPen(FSettings.TextColor());
        FDrawHint.SetBackColor(FSettings.BackColor());
        FDrawHint.DrawText(canvas, 15, FPointerSide == TPointerSide::Top ? 24 : 15);
    }
    // A desktop that cannot blend windows would show the transparent parts black.
    setMask(FBitmap.scaled(size).mask());
}

void TCustomHint::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, FBitmap);
}

void TCustomHint::hideEvent(QHideEvent*)
{
    // The filter sees every event of the application, so it stays only while the balloon is up.
    qApp->removeEventFilter(this);
    m_hideTimer.stop();
}

bool TCustomHint::eventFilter(QObject*, QEvent* event)
{
    const bool leftPress =
        event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (leftPress || event->type() == QEvent::ApplicationDeactivate)
        hide();
    return false;
}
