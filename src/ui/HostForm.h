#pragma once

#include "host/f_MainFrameIntf.h"
#include "platform/Exception.h"
#include "platform/Form.h"

#include <memory>

/// What a form reads from the host once, when it is created. The pointers are borrowed.
struct THostContext {
    HWND FAppHandle = 0;
    HWND FMainFrameHandle = 0;
    GbkText FAppPath;
    GbkText FSubAppPath;
    GbkText FSubAppCode;
    GbkText FFuncCode;
    TSubAppInfo* FSubAppInfo = nullptr;
    int FSubAppValue = 0;
    TUserInfoVO* FUserInfo = nullptr;
    TCompanyInfoVO* FCompanyInfo = nullptr;
};

/// What the module's screens and dialogs share: the host context, the skin, the input-method rule and the way to
/// the main thread. Make one with `CreateForm`.
class THostForm : public TForm
{
public:
    /// `Free`, from any thread.
    void Destroy();
    /// From any thread. -1 off the main thread when the host has no main window.
    int ShowModal() override;

    const THostContext& HostContext() const { return m_context; }

protected:
    /// Reads the host context and applies the skin. Runs on the finished object; a failure undoes the creation.
    virtual void FormCreate();
    virtual void InitHostInfo();
    /// Takes the host's font and colour; an override adds its own parts and ends with `SetSkinSchemeCtrls`.
    virtual void ApplySkin();

    /// Gives the input-method rule to every edit box that has no handler of its own for being entered.
    void HookEditIme();
    /// Passes F1 to the host as a request for help.
    static void ForwardHelpKey(int key);

    GbkText FCreateFuncCode;

private:
    template <class Form, class... Args>
    friend Form* CreateForm(TApplication* owner, Args&&... args);

    /// Runs `body` on the main thread, through the host if need be. False when that cannot be done.
    static bool InMainThread(const std::function<void()>& body);
    void EditEnter(QWidget& edit);

    THostContext m_context;
};

/// Makes a form, wholly on the main thread. With an owner it lives until it frees itself or the application ends.
template <class Form, class... Args>
Form* CreateForm(TApplication* owner, Args&&... args)
{
    std::unique_ptr<THostForm> form;
    const bool made = THostForm::InMainThread([&] {
        std::unique_ptr<THostForm> unfinished = std::make_unique<Form>(std::forward<Args>(args)...);
        unfinished->FormCreate();
        if (owner)
            owner->Own(unfinished.get());
        form = std::move(unfinished);
    });
    if (!made)
        throw Exception("找不到宿主程序的主窗口，无法创建窗体。");
    return static_cast<Form*>(form.release());
}

/// Owns a form for a scope, and frees it unless it has freed itself.
template <class Form>
class ScopedForm
{
public:
    explicit ScopedForm(Form* form) : m_form(form) {}
    ~ScopedForm()
    {
        if (m_form)
            IgnoreFailure([this] { Get()->Destroy(); });
    }
    Q_DISABLE_COPY_MOVE(ScopedForm)

    Form* Get() const { return static_cast<Form*>(m_form.data()); }
    Form* operator->() const { return Get(); }
    /// Gives the form up.
    Form* Release() { return static_cast<Form*>(std::exchange(m_form, nullptr).data()); }

private:
    QPointer<QWidget> m_form;
};
