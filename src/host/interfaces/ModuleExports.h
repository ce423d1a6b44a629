#pragma once

#include "platform/Messages.h"

// What the module exports. A host resolves these by name and calls them on its main thread, in any order and any
// number of times. None of them throws.
extern "C" {

/// Makes the host's application window that of the module.
Q_DECL_EXPORT void SetAppHandle_50F165E61988(HWND appHandle) noexcept;
/// Ignored: the module finds the factory through `SERVICE_LIBRARY_CLASS` when it is loaded.
Q_DECL_EXPORT void SetServiceFactory_50F165E61988(void* factory) noexcept;
/// `params` are items such as "SERVICEDLL=path", separated by ";".
Q_DECL_EXPORT void ServicesInit_50F165E61988(const QString& params) noexcept;
/// The host registry's value for that service, or 0 and the reason.
Q_DECL_EXPORT int GetServiceClass_50F165E61988(const QString& serviceName, QString& errorText) noexcept;
Q_DECL_EXPORT void ServicesFinal_50F165E61988() noexcept;

// The three screens. `params` points to a pointer to GBK text. True when the screen went to `ModuleFormShowProc`.

/// The item "KeyValue" names an income month to switch to first.
Q_DECL_EXPORT bool ShowDeclareAndFeedback(HWND appHandle, std::intptr_t parentValue,
                                          const char* const* params) noexcept;
Q_DECL_EXPORT bool ShowCorrectDeclare(HWND appHandle, std::intptr_t parentValue, const char* const* params) noexcept;
Q_DECL_EXPORT bool ShowTaxBatchProcess(HWND appHandle, std::intptr_t parentValue, const char* const* params) noexcept;
}
