/*
 * Loads the module as a shared library, hands it the host's window handle and services, and calls
 * its screens by exported name. Resolve finds the entry points and turns a missing one into a
 * message for the user. The host and its services must outlive this object, because the destructor
 * still uses them.
 */
#include "refhost/shell/Module.h"

#include "platform/Application.h"
#include "refhost/store/SystemReason.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace refhost {

namespace {

constexpr char WhatToDo[] = "请重新安装本程序，或用 --module 指定可用的模块。";

// Why the file cannot be loaded, as far as opening it tells; the loader's own words are for the log.
QString LoadProblem(const QString& path)
{
    // A directory opens for reading without error, so the file type is checked afterwards.
    // O_NONBLOCK keeps a pipe that has no writer from blocking the program here.
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return SystemReason(errno);
    struct stat status = {};
    const bool plain = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    close(file);
    if (!plain)
        return Format("它是%s，不是普通文件", KindOfFile(status.st_mode));
    return "它不是本程序可用的模块，或缺少它所依赖的库";
}

} // namespace

template <class Function>
Function* Module::Resolve(const char* name)
{
    const QFunctionPointer address = m_library.resolve(name);
    if (!address)
        throw Exception(Format("模块“%s”没有入口 %s。%s", m_library.fileName(), name, WhatToDo));
    return reinterpret_cast<Function*>(address);
}

Module::Module(Host& host, const QString& path) : m_host(host), m_library(QFileInfo(path).absoluteFilePath())
{
    if (!m_library.load()) {
        host.services->GetDebugger()->WriteErrorW(m_library.errorString(), {}, 0);
        throw Exception(Format("无法加载模块“%s”：%s。%s", path, LoadProblem(path), WhatToDo));
    }
    // Looked up before the module is started: one that lacks it is refused while there is nothing
    // to finish, and the destructor needs no lookup that could throw.
    m_servicesFinal = Resolve<decltype(ServicesFinal_50F165E61988)>("ServicesFinal_50F165E61988");
    Resolve<decltype(SetAppHandle_50F165E61988)>("SetAppHandle_50F165E61988")(host.mainFrame);
    Resolve<decltype(SetServiceFactory_50F165E61988)>("SetServiceFactory_50F165E61988")(host.services.Get());
    Resolve<decltype(ServicesInit_50F165E61988)>("ServicesInit_50F165E61988")("SERVICEDLL=" + m_library.fileName());
}

// Whatever points into the module must go before it does: its forms, its queued calls and its cache cells.
Module::~Module()
{
    Application->FreeForms();
    QCoreApplication::sendPostedEvents();
    // The plain call above can pass over deferred deletions, so they are asked for by type while
    // the module's code is still loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_servicesFinal();
    m_host.services->DropRegistrations();
    m_library.unload();
}

bool Module::Show(const ScreenEntry& screen, const QString& params)
{
    const GbkText text(params);
    const char* characters = text.Bytes().constData();
    m_host.funcCode = screen.id;
    return Resolve<decltype(ShowDeclareAndFeedback)>(screen.exportName)(
        m_host.mainFrame, reinterpret_cast<std::intptr_t>(&screen), &characters);
}

} // namespace refhost
