#pragma once

#include "platform/Look.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

/// A window of its own that shows a soft shadow around a borderless form, and moves, grows and hides with it.
/// It takes no input, and stays hidden on a desktop that cannot blend it.
class TFormShadow : public QWidget
{
public:
    explicit TFormShadow(QWidget* owner);

    void SetOwnerForm(QWidget* form);
    /// The shadow shows a moment after it is switched on.
    void SetShadowActive(bool active);
    /// Shifts it to the right and down.
    void SetShadowOffset(int pixels);
    // These two hold for what is drawn later; a rectangle's template is drawn only once.
    void SetShadowColor(const QColor& color);
    void SetBlurPasses(int passes) { FBlurPasses = passes; }

    const QImage& Picture() const { return FShadowBmp; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    using Tick = std::function<void(TFormShadow&)>;

    void StartTimer(std::chrono::milliseconds interval, Tick tick);
    void ShadowTimer();
    void StartRefresh();
    void RefreshTimer();
    void CheckOwnerAlive();

    void OwnerWndProc(const QEvent& event);
    void UpdateOwnerFrame();
    bool OwnerCastsShadow() const;
    QRegion OwnerRegion() const;
    QImage OwnerImage() const;
    void BuildShadow();
    void BuildRegionShadow();
    void CopyOwnerImage();
    void UpdateLayered();
    void ShowShadow(bool show);

    QPointer<QWidget> FOwnerForm;
    QTimer FTimer;
    Tick FTick;
    /// What was asked for, and what holds once the first tick has come.
    bool FActive = false;
    bool FShadowOn = false;
    int FOffset = 0;
    QColor FShadowColor = clBlack;
    int FBlurPasses = 2;
    QImage FTemplateBmp;
    QImage FShadowBmp;
    /// The owner's size when the picture was built, and when its image was laid in.
    QSize FBuiltSize;
    QSize FSnapshotSize;
};
