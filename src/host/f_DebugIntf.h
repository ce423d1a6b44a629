#pragma once

#include "platform/Exception.h"
#include "platform/Text.h"

// Tracing reaches the host only while it asks for it; errors are always written. None of these throws.
void DebugStart() noexcept;
void DebugSetFuncCode(const GbkText& code, const GbkText& extra = {}, int level = 0) noexcept;
void TraceEnter(const char* name, const QString& extra = {}) noexcept;
void TraceExit(const char* name, const QString& extra = {}) noexcept;
void LogError(const QString& text, const QString& extra = {}, int level = 0) noexcept;

/// Logs the exception being handled as "[name]" and its message. Only for use inside a catch block.
void LogException(const char* name) noexcept;

/// Runs `body`. A failure is logged under `name` and gives `failure`.
template <class Result, class Body>
Result Logged(const char* name, Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        LogException(name);
        return failure;
    }
}

template <class Body>
void Logged(const char* name, Body&& body) noexcept
{
    Logged(name, false, [&] { return body(), true; });
}

/// `Logged`, between a trace of the routine's entry and one of its exit.
template <class Result, class Body>
Result Traced(const char* name, Result failure, Body&& body) noexcept
{
    TraceEnter(name);
    Result result = Logged(name, std::move(failure), body);
    TraceExit(name);
    return result;
}

template <class Body>
void Traced(const char* name, Body&& body) noexcept
{
    Traced(name, false, [&] { return body(), true; });
}
