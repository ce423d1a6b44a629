#pragma once

#include "host/interfaces/ModuleExports.h"
#include "refhost/services/Host.h"

#include <QLibrary>

namespace refhost {

/// The module, loaded and started for as long as this lives.
class Module
{
public:
    /// Throws a message for the user when the file is missing or is not the module.
    Module(Host& host, const QString& path);
    ~Module();
    Q_DISABLE_COPY_MOVE(Module)

    /// Calls the screen's entry point; true when it has handed a form to the host.
    bool Show(const ScreenEntry& screen, const QString& params = {});

private:
    template <class Function>
    Function* Resolve(const char* name);

    Host& m_host;
    QLibrary m_library;
    decltype(ServicesFinal_50F165E61988)* m_servicesFinal = nullptr;
};

} // namespace refhost
