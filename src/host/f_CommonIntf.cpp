/*
 * Helpers that the module's screens share: they decode entry parameters, pass messages and results
 * to the host, and end things reliably when a scope is left. `ProgressScope` and `ProgressStep`
 * both hand their ending to a `ClosingScope`, which runs it at most once.
 */
#include "host/f_CommonIntf.h"

#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "host/interfaces/HostMessages.h"
#include "host/interfaces/ModuleLib.h"

#include <QFile>

GbkText ParamText(const char* const* params)
{
    return GbkText::FromBytes(params ? *params : nullptr);
}

QString GetParamValue(const QString& params, const QString& key)
{
    // With "KeyValue=202611" the key is the first 8 characters and the value is the rest. Only the
    // first "=" divides, so "a=1=2" gives "1=2". An empty value does not end the search: "a=;a=5"
    // gives "5".
    for (const QString& item : params.split(';')) {
        const qsizetype equals = item.indexOf('=');
        QString value = item.sliced(equals + 1);
        // Decoding comes after the split, so a ";" or "=" made from an escape cannot cut the
        // value.
        if (CompareText(item.first(std::max<qsizetype>(equals, 0)), key) == 0 && !value.isEmpty())
            return value.replace("&eq%", "=").replace("&lim%", ";");
    }
    return {};
}

void PostHostMessage(LPARAM source)
{
    if (const HWND window = GetSystemService()->GetMainWindow())
        PostWindowMessage(window, WM_HOST_DATACHANGED, 0, source);
}

void ShowResultInfo(const QString& title, const Ref<IErrorInfo>& result)
{
    const QString text = result->GetText();
    if (text.isEmpty())
        return;
    if (result->GetKind() == RESULTKIND_FILE) {
        GetUIService()->GetResultView()->ShowFile(text, SAVE_AND_CLOSE_BUTTONS, title);
        // Deleted as soon as `ShowFile` returns, so the window must not need the file after that.
        QFile::remove(text);
    } else {
        GetUIService()->ShowMessage(text);
    }
}

QString GetSelectListText(const QString& text)
{
    return text.trimmed().isEmpty() ? NO_SELECTION : QString(NO_SELECTION) + CRLF + text;
}

QString MonthText(const QString& month)
{
    return GetBaseFuncs()->FormatSDYF(month, SDYF_FORMAT);
}

void OpenHostFunction(const GbkText& menuId)
{
    QString answer;
    if (!GetPlatformManager()->ExecuteMenu(GetCurParentForm(), menuId.ToString(), answer))
        GetUIService()->ShowMessage(GetBaseFuncs()->ExtractValue(answer, "ExecuteMsg"));
}

QString GetRegion()
{
    return GetPlatformManager()->GetAreaCode().left(2);
}

std::vector<Ref<IDeclareInfo>> DeclarationsOf(const Ref<IDeclareInfos>& list)
{
    std::vector<Ref<IDeclareInfo>> declarations;
    for (int index = 0, count = list->GetCount(); index < count; ++index)
        declarations.push_back(list->GetItem(index));
    return declarations;
}

ClosingScope::ClosingScope(const char* name, std::function<void()> close)
    : m_name(name), m_close(std::move(close)), m_failures(std::uncaught_exceptions())
{
}

ClosingScope::~ClosingScope() noexcept(false)
{
    // Counts are compared because a scope may be opened while another exception is already
    // unwinding: it then starts at 1, and only 2 means that its own body failed. A second
    // exception escaping during unwinding would end the program, hence `Logged`.
    if (std::uncaught_exceptions() > m_failures)
        Logged(m_name, [this] { Close(); });
    else
        Close();
}

void ClosingScope::Close()
{
    // Emptied before the call, so an ending that throws is not run again by the destructor.
    if (const std::function<void()> close = std::exchange(m_close, nullptr))
        close();
}

ProgressScope::ProgressScope(Ref<IProgressView> view)
    : m_view(std::move(view)), m_closing("IProgressView.Close", [this] { m_view->Close(); })
{
}

namespace {

/// Begins a step, and gives what ends it.
std::function<void()> EndOfNewStep(const Ref<IProgressView>& view, int from, int to)
{
    // If this throws, no `ClosingScope` has been made yet and `EndStep` is not called for a step
    // that never began.
    view->BeginStep(from, to);
    return [view] { view->EndStep(); };
}

} // namespace

ProgressStep::ProgressStep(const Ref<IProgressView>& view, int from, int to)
    : m_ending("IProgressView.EndStep", EndOfNewStep(view, from, to))
{
}
