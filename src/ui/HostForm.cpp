/*
 * Connects a form to its host program. InMainThread carries creation, ShowModal and Destroy over
 * to the main thread, and brings back whether the work ran and what it threw. FormCreate reads the
 * host context and then applies the skin; the edit boxes get their input hints when they are
 * entered.
 */
#include "ui/HostForm.h"

#include "platform/controls/Brindle.h"

namespace {

constexpr char NoImeChosen[] = "-请选择-";

// Lies on the stack of the waiting caller and borrows the body, so it relies on RunInMainThread
// returning only after the call is over.
struct TMainThreadCall {
    const std::function<void()>& body;
    bool ran = false;
    std::exception_ptr failure;
};

// The failure is carried back to the calling thread, since none may pass through the host.
int RunMainThreadCall(void* data)
{
    auto& call = *static_cast<TMainThreadCall*>(data);
    // Set before the body runs, so a body that throws still counts as run. It stays false if the
    // host never makes the call.
    call.ran = true;
    try {
        call.body();
    } catch (...) {
        call.failure = std::current_exception();
    }
    return 0;
}

} // namespace

bool THostForm::InMainThread(const std::function<void()>& body)
{
    // On the main thread the body is called directly, and its exceptions pass straight to the
    // caller.
    if (OnMainThread()) {
        body();
        return true;
    }
    TMainThreadCall call{body};
    RunInMainThread(RunMainThreadCall, &call);
    if (call.failure)
        std::rethrow_exception(call.failure);
    return call.ran;
}

void THostForm::Destroy()
{
    InMainThread([this] { Free(); });
}

int THostForm::ShowModal()
{
    int result = -1;
    InMainThread([&] { result = TForm::ShowModal(); });
    return result;
}

void THostForm::FormCreate()
{
    InitHostInfo();
    FCreateFuncCode = m_context.FFuncCode;
    ApplySkin();
}

void THostForm::InitHostInfo()
{
    // The values are matched to the fields of THostContext by position, so both orders must change
    // together.
    m_context = {GetAppHandle(),        GetMainFrameHandle(), GetAppPath(),          GetModuleSubAppPath(),
                 GetModuleSubAppCode(), GetCurFuncCode(),     GetModuleSubAppInfo(), GetModuleSubAppValue(),
                 GetUserInfoVO(),       GetCompanyInfoVO()};
}

// The skin's character set is not read: Qt's fonts are Unicode.
void THostForm::ApplySkin()
{
    QFont skinFont = font();
    skinFont.setPointSize(giSysFontSize());
    setFont(skinFont);

    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, FromBgr(gclSysFontColor()));
    setPalette(colors);
    SetColor(FromBgr(gclModuleBackColor()));
}

void THostForm::HookEditIme()
{
    for (QLineEdit* child : findChildren<QLineEdit*>()) {
        auto* edit = dynamic_cast<TBrindleCustomEdit*>(child);
        if (!edit)
            continue;
        ImeName.clear();
        if (!edit->OnEnter)
            edit->OnEnter = Bind(this, [this, edit] { EditEnter(*edit); });
    }
}

void THostForm::EditEnter(QWidget& edit)
{
    // The user's configured choice decides here: an empty value or the placeholder turns the mode
    // to imDontCare, which later entries leave alone. Otherwise the mode is imOpen, and the next
    // entry reads the configuration again.
    if (ImeMode == imOpen || ImeMode == imChinese) {
        const QString chosen =
            GetUserConfigParam(GbkText("RunParameter"), GbkText("SysIME"), GbkText(NoImeChosen)).ToString();
        ImeMode = chosen.isEmpty() || chosen == NoImeChosen ? imDontCare : imOpen;
        if (ImeMode == imOpen)
            ImeName = chosen;
    } else if (ImeMode != imDontCare) {
        // Modes other than the three handled so far end as imClose, which turns on the Latin hint
        // below.
        ImeMode = imClose;
        ImeName = "英语";
    }
    // Qt cannot pick an input method by name, but it can ask for Latin input.
    edit.setInputMethodHints(edit.inputMethodHints().setFlag(Qt::ImhPreferLatin, ImeMode == imClose));
}

void THostForm::ForwardHelpKey(int key)
{
    if (key == Qt::Key_F1)
        NotifyMainFrame(WM_HOST_HELP);
}
