/*
 * Draws controls from one picture per state and raises optional callbacks for the mouse. The base
 * remembers which picture is on display and paints it tiled, stretched or centred; the button and
 * state types choose another as the pointer, the enabled state or an index changes. Filling or
 * emptying a picture reports back to its control, which may resize and then repaints. Buttons
 * under one parent that share a group index other than 0 release each other when one goes down.
 */
#include "ui/f_KivoImageButton.h"

#include "platform/Look.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

template <class Event, class... Args>
void Raise(const Event& event, const Args&... args)
{
    if (event)
        event(args...);
}

// Stretches the picture to `length` along one axis, except for a band of `fixed` pixels at each end.
void StretchMiddle(TPNGObject& picture, Qt::Orientation axis, int fixed, int length)
{
    // Without a band, or when the two bands would meet, the picture stays as it is and the
    // caller's drawing stretches it whole.
    if (fixed <= 0 || 2 * fixed >= length)
        return;
    const bool vertical = axis == Qt::Vertical;
    const int oldLength = vertical ? picture.Height() : picture.Width();
    const auto band = [&](int start, int size) {
        return vertical ? QRect(0, start, picture.Width(), size) : QRect(start, 0, size, picture.Height());
    };
    // A picture 30 wide with bands of 10, stretched to 100, keeps both ends pixel for pixel while
    // its middle 10 become 80.
    TPNGObject stretched(band(0, length).size());
    picture.DrawToPng(stretched, band(0, fixed), band(0, fixed));
    picture.DrawToPng(stretched, band(fixed, length - 2 * fixed), band(fixed, oldLength - 2 * fixed));
    picture.DrawToPng(stretched, band(length - fixed, fixed), band(oldLength - fixed, fixed));
    picture.Assign(stretched.Image());
}

} // namespace

TPNGImageControl::TPNGImageControl(QWidget* parent) : QWidget(parent)
{
    resize(m_wantedSize);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void TPNGImageControl::setFixedBorders(QSize pixels)
{
    SetFixedWidth(pixels.width());
    SetFixedHeight(pixels.height());
}

void TPNGImageControl::setIcon(const QPixmap& icon)
{
    m_icon = icon;
    update();
}

void TPNGImageControl::setPopupMenu(QMenu* menu)
{
    m_popupMenu = menu;
    update();
}

bool TPNGImageControl::ShowPicture(const TPNGObject& picture)
{
    if (picture.Empty() || m_current == &picture)
        return false;
    // Only the address is kept, so the picture has to live as long as the control shows it. The
    // result tells callers whether the display changed.
    m_current = &picture;
    update();
    return true;
}

void TPNGImageControl::PictureChanged(const TPNGObject& picture, bool exactSize)
{
    if (picture.Empty()) {
        if (m_current == &picture)
            m_current = nullptr;
    } else if (m_autoSize) {
        // An exact size can also shrink the control; otherwise it only grows, so a 30 by 30
        // picture turns a control of 40 by 20 into 40 by 30.
        m_wantedSize = exactSize ? picture.Image().size() : picture.Image().size().expandedTo(size());
        resize(m_wantedSize);
        updateGeometry();
    }
    update();
    Raise(OnPictureChange);
}

void TPNGImageControl::paintEvent(QPaintEvent*)
{
    // Covers the first paint and a picture that was emptied while on display.
    if (!m_current || m_current->Empty())
        m_current = &NormalPicture();
    const TPNGObject& picture = isEnabled() || DisabledPicture().Empty() ? *m_current : DisabledPicture();

    QPainter painter(this);
    if (picture.Empty()) {
        painter.setPen(QPen(clBlack, 1, Qt::DashLine));
        // drawRect with a pen one pixel wide reaches one pixel past the rectangle's size, hence
        // the smaller one.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    PaintPicture(painter, picture);
    PaintOverPicture(painter);
    const QPoint centred((width() - m_icon.width()) / 2, (height() - m_icon.height()) / 2);
    painter.drawPixmap(centred + m_iconOffset, m_icon);
}

void TPNGImageControl::PaintPicture(QPainter& painter, const TPNGObject& picture) const
{
    if (m_tile)
        return painter.fillRect(rect(), QBrush(picture.Image()));
    if (m_stretch)
        return painter.drawImage(rect(), SliceToSize(picture));
    // The added 1 rounds the margin up: 20 in a width of 25 starts at 3. A larger picture starts
    // at 0.
    const QPoint corner(std::max(width() - picture.Width() + 1, 0) / 2,
                        std::max(height() - picture.Height() + 1, 0) / 2);
    // The target is cut to the control, and drawImage scales to its target, so a larger picture is
    // squeezed to fit, not cropped.
    painter.drawImage(QRect(corner, picture.Image().size()) & rect(), picture.Image());
}

QImage TPNGImageControl::SliceToSize(const TPNGObject& picture) const
{
    TPNGObject sliced;
    // Works on a copy, so the control's picture and its change callback stay out of it.
    sliced.Assign(picture.Image());
    StretchMiddle(sliced, Qt::Vertical, m_fixedHeight, height());
    StretchMiddle(sliced, Qt::Horizontal, m_fixedWidth, width());
    return sliced.Image();
}

void TPNGImageControl::MouseDown(Qt::MouseButton button)
{
    Raise(OnMouseDown, button);
}

void TPNGImageControl::MouseUp(Qt::MouseButton button)
{
    Raise(OnMouseUp, button);
}

void TPNGImageControl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    MouseDown(event->button());
}

void TPNGImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press that began here and a release inside the control; dragging out
    // before letting go cancels it.
    const bool clicked =
        event->button() == Qt::LeftButton && std::exchange(m_pressed, false) && rect().contains(event->pos());
    // Comes before OnClick, so a button has already left its pressed picture when the click
    // handler runs.
    MouseUp(event->button());
    if (clicked)
        Raise(OnClick);
}

// The second press of a double click is no further click, so a hasty user starts nothing twice.
void TPNGImageControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that follows then counts as no click, though MouseDown below still shows the
    // press.
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        Raise(OnDblClick);
    MouseDown(event->button());
}

void TPNGImageControl::mouseMoveEvent(QMouseEvent* event)
{
    Raise(OnMouseMove, event->pos());
}

void TPNGImageControl::contextMenuEvent(QContextMenuEvent* event)
{
    // An ignored event goes on to the parent widget, which may have a menu of its own.
    if (m_popupMenu)
        m_popupMenu->popup(event->globalPos());
    else
        event->ignore();
}

TPNGImageButton::TPNGImageButton(QWidget* parent) : TPNGImageControl(parent)
{
    // Only PngImg sets the control's exact size; the other pictures can just enlarge it.
    for (TPNGObject* picture : {&PngOver, &PngDown, &PngUp, &PngDisabled, &PngImg})
        picture->OnChange = [this](TPNGObject& changed) { PictureChanged(changed, &changed == &PngImg); };
}

void TPNGImageButton::setPopupArrow(const QPixmap& arrow)
{
    m_arrow = arrow;
    update();
}

void TPNGImageButton::PaintOverPicture(QPainter& painter)
{
    if (isEnabled() && HasPopupMenu()) {
        const QPoint atRight(width() - m_arrow.width() - 5, (height() - m_arrow.height()) / 2);
        painter.drawPixmap(atRight + m_arrowOffset, m_arrow);
    }
}

void TPNGImageButton::MouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !isEnabled())
        return;
    ShowPicture(PngDown);
    TPNGImageControl::MouseDown(button);
}

void TPNGImageButton::MouseUp(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !isEnabled())
        return;
    // ShowPicture refuses an empty picture, so a button without PngUp falls back to PngOver, and
    // without that to PngImg.
    for (const TPNGObject* picture : {&PngUp, &PngOver, &PngImg}) {
        if (ShowPicture(*picture))
            break;
    }
    TPNGImageControl::MouseUp(button);
}

void TPNGImageButton::enterEvent(QEnterEvent*)
{
    if (!isEnabled())
        return;
    if (FollowsPointer())
        ShowPicture(PngOver);
    Raise(OnMouseEnter);
}

void TPNGImageButton::leaveEvent(QEvent*)
{
    if (!isEnabled())
        return;
    if (FollowsPointer())
        ShowPicture(PngImg);
    Raise(OnMouseLeave);
}

void TPNGImageButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Made only while none is there, so the faded picture is kept for later.
        if (!isEnabled() && PngDisabled.Empty())
            MakeDisabledPng();
        ShowPicture(isEnabled() ? PngImg : PngDisabled);
    }
    TPNGImageControl::changeEvent(event);
}

void TPNGImageButton::MakeDisabledPng()
{
    TPNGObject faded;
    faded.Assign(PngImg.Image());
    if (!faded.HasPalette()) {
        // Each pixel needs its own alpha before it can be cut to a third, from 255 to 85. A
        // picture with a palette is taken over unfaded.
        faded.CreateAlpha();
        for (int row = 0; row < faded.Height(); ++row) {
            for (QRgb& pixel : faded.GetAlphaScanline(row))
                pixel = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel) / 3);
        }
    }
    PngDisabled.Assign(faded.Image());
}

void TPNGImageButtonEx::setDown(bool down)
{
    if (down == m_down)
        return;
    Change(m_down, down);
    // Only going down releases the group, so the setDown(false) calls in ReleaseGroup do not set
    // off further rounds.
    if (down && m_groupIndex != 0)
        ReleaseGroup();
}

void TPNGImageButtonEx::ReleaseGroup()
{
    if (!parent())
        return;
    for (QObject* sibling : parent()->children()) {
        auto* other = dynamic_cast<TPNGImageButtonEx*>(sibling);
        if (other && other != this && other->m_groupIndex == m_groupIndex) {
            other->setDown(false);
            // A button that is down ignores MouseUp and so still shows PngDown; the normal picture
            // has to be put back here.
            other->ShowPicture(other->PngImg);
        }
    }
}

void TPNGImageButtonEx::MouseDown(Qt::MouseButton button)
{
    TPNGImageButton::MouseDown(button);
    // A grouped button goes down at the press, not at the release. With group index 0 it is an
    // ordinary push button.
    if (button == Qt::LeftButton && isEnabled() && !PngDown.Empty() && m_groupIndex != 0)
        setDown(true);
}

void TPNGImageButtonEx::MouseUp(Qt::MouseButton button)
{
    // While down, the button keeps its pressed picture and raises no OnMouseUp; OnClick comes from
    // the release handler and is not affected.
    if (!m_down)
        TPNGImageButton::MouseUp(button);
}

void TPNGImageButtonEx::paintEvent(QPaintEvent* event)
{
    // The base's painter has ended when this returns, so a second one may open on the widget and
    // draw the caption on top.
    TPNGImageButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : clGrayText);
    const int flags = int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip;
    painter.drawText(rect().adjusted(2, 0, -2, 0).translated(m_captionOffset), flags, m_caption);
}

TPNGImageState::TPNGImageState(QWidget* parent) : TPNGImageControl(parent)
{
    for (TPNGObject* picture : {&PngState1, &PngState2, &PngState3, &StateDisabled}) {
        picture->OnChange = [this](TPNGObject& changed) {
            // Emptying any of the pictures sends the next paint back to the normal one.
            if (changed.Empty())
                m_current = nullptr;
            PictureChanged(changed, &changed != &StateDisabled);
        };
    }
}

void TPNGImageState::SetStateIndex(int index)
{
    // Any index but 2 and 3 means the first state, so 7 shows PngState1 and is stored as 1. If the
    // chosen picture is empty, index and display stay as they were.
    const TPNGObject& picture = index == 2 ? PngState2 : index == 3 ? PngState3 : PngState1;
    if (picture.Empty())
        return;
    m_stateIndex = index == 2 || index == 3 ? index : 1;
    ShowPicture(picture);
}

void TPNGImageState::enterEvent(QEnterEvent*)
{
    Raise(OnMouseEnter);
}

void TPNGImageState::leaveEvent(QEvent*)
{
    Raise(OnMouseLeave);
}
