#include "ui/f_ShadowFrame.h"

#include "platform/Exception.h"
#include "platform/Form.h"
#include "ui/ShadowPicture.h"

#include <QEvent>
#include <QPainter>

using namespace std::chrono_literals;

TFormShadow::TFormShadow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A copy, since a tick sets the next one.
    FTimer.callOnTimeout(this, Bind(this, [this] { std::invoke(Tick(FTick), *this); }));
}

void TFormShadow::SetOwnerForm(QWidget* form)
{
    if (form == FOwnerForm)
        return;
    if (FOwnerForm) {
        FOwnerForm->removeEventFilter(this);
        FOwnerForm->disconnect(this);
        FTimer.stop();
    }
    FOwnerForm = form;
    FBuiltSize = {};
    if (form) {
        form->installEventFilter(this);
        connect(form, &QObject::destroyed, this, &QWidget::hide);
    }
    UpdateOwnerFrame();
}

void TFormShadow::SetShadowActive(bool active)
{
    if (std::exchange(FActive, active) == active)
        return;
    if (active)
        return StartTimer(20ms, &TFormShadow::ShadowTimer);
    FShadowOn = false;
    FTimer.stop();
    ShowShadow(false);
}

void TFormShadow::SetShadowOffset(int pixels)
{
    if (std::exchange(FOffset, pixels) != pixels)
        UpdateOwnerFrame();
}

void TFormShadow::SetShadowColor(const QColor& color)
{
    if (std::exchange(FShadowColor, color) != color)
        UpdateLayered();
}

void TFormShadow::StartTimer(std::chrono::milliseconds interval, Tick tick)
{
    FTick = std::move(tick);
    FTimer.start(interval);
}

void TFormShadow::ShadowTimer()
{
    StartRefresh();
    FShadowOn = FActive;
    UpdateOwnerFrame();
}

void TFormShadow::StartRefresh()
{
    StartTimer(200ms, &TFormShadow::RefreshTimer);
}

void TFormShadow::RefreshTimer()
{
    StartTimer(5s, &TFormShadow::CheckOwnerAlive);
    CopyOwnerImage();
}

// For what no event of the owner tells, such as the end of the compositor.
void TFormShadow::CheckOwnerAlive()
{
    if (!OwnerCastsShadow() || !DesktopBlendsWindows())
        ShowShadow(false);
}

bool TFormShadow::eventFilter(QObject*, QEvent* event)
{
    try {
        if (FShadowOn)
            OwnerWndProc(*event);
    } catch (...) {
        qDebug("%s", qUtf8Printable(CurrentExceptionMessage()));
    }
    return false;
}

void TFormShadow::OwnerWndProc(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::Hide:
        return ShowShadow(false);
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
        return UpdateOwnerFrame();
    default:
        break;
    }
}

bool TFormShadow::OwnerCastsShadow() const
{
    return FShadowOn && FOwnerForm && FOwnerForm->isWindow() && FOwnerForm->isVisible() &&
           !FOwnerForm->windowState().testAnyFlags(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

void TFormShadow::UpdateOwnerFrame()
{
    if (!OwnerCastsShadow())
        return ShowShadow(false);
    if (FOwnerForm->size() != FBuiltSize) {
        FBuiltSize = FOwnerForm->size();
        FSnapshotSize = {};
        if (FOwnerForm->mask().rectCount() > 1)
            BuildRegionShadow();
        else
            BuildShadow();
        UpdateLayered();
        StartRefresh();
    }

    const QPoint shift(FOffset - ShadowWidth, FOffset - ShadowWidth);
    setGeometry({FOwnerForm->geometry().topLeft() + shift, FShadowBmp.size()});
    // Qt cannot put one window just below another, so the shadow leaves a hole where its owner is.
    setMask(QRegion(FShadowBmp.rect()) - OwnerRegion().translated(-FOffset, -FOffset));
    ShowShadow(true);
}

// In the picture's coordinates.
QRegion TFormShadow::OwnerRegion() const
{
    const QRegion shape = FOwnerForm->mask();
    return (shape.isEmpty() ? FOwnerForm->rect() : shape).translated(ShadowWidth, ShadowWidth);
}

QImage TFormShadow::OwnerImage() const
{
    QImage image(FOwnerForm->size(), QImage::Format_RGB32);
    image.fill(clWhite);
    FOwnerForm->render(&image, {}, {}, DrawWindowBackground | DrawChildren | IgnoreMask);
    return image;
}

void TFormShadow::BuildShadow()
{
    if (FTemplateBmp.isNull())
        FTemplateBmp = MakeShadowTemplate(FShadowColor, FBlurPasses);
    FShadowBmp = NinePatchShadow(FTemplateBmp, FBuiltSize);
}

void TFormShadow::BuildRegionShadow()
{
    FShadowBmp = RegionShadow(OwnerImage(), OwnerRegion(), FShadowColor, FBlurPasses);
}

void TFormShadow::CopyOwnerImage()
{
    if (!FOwnerForm || FOwnerForm->size() != FBuiltSize || FSnapshotSize == FBuiltSize)
        return;
    FSnapshotSize = FBuiltSize;
    PaintOwnerImage(FShadowBmp, OwnerImage(), OwnerRegion());
    UpdateLayered();
}

void TFormShadow::UpdateLayered()
{
    if (const double opacity = FOwnerForm ? FOwnerForm->windowOpacity() : 1; opacity != windowOpacity())
        setWindowOpacity(opacity);
    update();
}

void TFormShadow::ShowShadow(bool show)
{
    if (show != isVisible())
        setVisible(show && DesktopBlendsWindows());
}

void TFormShadow::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, FShadowBmp);
}
