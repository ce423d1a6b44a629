#pragma once

#include "platform/Interface.h"
#include "platform/Text.h"

/// The host's result window. Button captions are separated by ";". Both operations wait until it is closed.
class IResultView : public Extends<IInterface>
{
public:
    /// Shows a text.
    virtual void ShowText(const GbkText& text, const QString& buttons, const QString& caption) = 0;
    /// Shows a GBK text file, which the module deletes as soon as this returns.
    virtual void ShowFile(const QString& path, const QString& buttons, const QString& caption) = 0;
};

/// A progress window, driven by the module or by the host operation that it is handed to. It may let events
/// through. It must close when its last reference goes.
class IProgressView : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{561CB6B8-48AF-45E4-8D55-826A5F8A4BF3}"};

    /// The window's caption.
    virtual void SetCaption(const QString& caption) = 0;
    /// From 0 to 100, within the current step.
    virtual void SetPosition(int position) = 0;
    /// The line of text above the bar.
    virtual void SetText(const QString& text) = 0;
    /// Shows the window as it is.
    virtual void Show() = 0;
    /// Shows the window for a new run.
    virtual void Start(const QString& text, int maximum, const QString& caption) = 0;
    /// Hides the window; harmless when it is not shown.
    virtual void Close() = 0;
    /// Maps the positions that follow to that part of the bar.
    virtual void BeginStep(int from, int to) = 0;
    /// Ends what `BeginStep` began.
    virtual void EndStep() = 0;
};

/// The answer of `IUIService::Ask` that drops the operation.
inline constexpr int ASK_DECLINED = 2;

/// The host's dialogs. Each operation returns when the user has answered. The module leaves every `flags` at 0.
class IUIService : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{48E1C55B-0026-4FB0-9DCB-174156FD2DF5}"};

    /// An information box.
    virtual void ShowMessage(const QString& text, int flags = 0) = 0;
    /// True when the user agreed.
    virtual bool Confirm(const QString& question, int flags = 0) = 0;
    /// `ASK_DECLINED` when the user declined.
    virtual int Ask(const QString& question, int flags = 0) = 0;
    /// The filter is a description, "|" and patterns separated by ";". False when the user cancelled.
    virtual bool SelectOpenFile(QString& fileName, const QString& title, const QString& filter, int flags = 0) = 0;
    /// The same as `IResultView::ShowText`.
    virtual void ShowResultText(const GbkText& text, const QString& buttons, const QString& caption) = 0;
    /// The result window.
    virtual Ref<IResultView> GetResultView() = 0;
    /// A new progress window, not shown yet.
    virtual Ref<IProgressView> NewProgressView() = 0;
    /// A message with a check box, which starts as `checked` and is read back into it.
    virtual void ShowCheckMessage(const QString& caption, const QString& text, bool& checked,
                                  const QString& checkCaption) = 0;
};
