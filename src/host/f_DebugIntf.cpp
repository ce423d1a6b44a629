/*
 * Passes traces and errors to the host's debugger, which is fetched anew for each call. Traces go
 * through `Trace`, which also asks whether the debugger is enabled; errors skip that question.
 * Both swallow their own failures, so logging cannot disturb the routine that is being logged.
 */
#include "host/f_DebugIntf.h"

#include "host/f_ServiceIntf.h"

namespace {

template <class Write>
void Trace(Write write) noexcept
{
    IgnoreFailure([&] {
        if (const Ref<IDebugger> debugger = GetDebugger(); debugger && debugger->IsEnabled())
            write(*debugger);
    });
}

} // namespace

void DebugStart() noexcept
{
    Trace([](IDebugger& debugger) { debugger.Start(); });
}

void DebugSetFuncCode(const GbkText& code, const GbkText& extra, int level) noexcept
{
    Trace([&](IDebugger& debugger) { debugger.SetFuncCode(code, extra, level); });
}

void TraceEnter(const char* name, const QString& extra) noexcept
{
    Trace([&](IDebugger& debugger) { debugger.EnterMethod(name, extra); });
}

void TraceExit(const char* name, const QString& extra) noexcept
{
    Trace([&](IDebugger& debugger) { debugger.ExitMethod(name, extra); });
}

void LogError(const QString& text, const QString& extra, int level) noexcept
{
    IgnoreFailure([&] {
        const Ref<IDebugger> debugger = GetDebugger();
        if (!debugger)
            return;
        // Text from `LogException` takes this way, since it always starts with "[": the name
        // "MenuManager" gives "[MenuManager]" and then the message.
        if (text.startsWith('['))
            debugger->WriteErrorW(text, extra, level);
        else
            debugger->WriteError(GbkText(text), GbkText(extra), level);
    });
}

void LogException(const char* name) noexcept
{
    LogError('[' + QString(name) + ']' + CurrentExceptionMessage());
}
