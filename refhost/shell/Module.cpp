#include "refhost/shell/Module.h"

#include "platform/Application.h"

#include <QCoreApplication>

namespace refhost {

template <class Function>
Function* Module::Resolve(const char* name)
{
    const QFunctionPointer address = m_library.resolve(name);
    if (!address)
        throw Exception(Format("模块“%s”没有入口 %s。", m_library.fileName(), name));
    return reinterpret_cast<Function*>(address);
}

Module::Module(Host& host, const QString& path) : m_host(host), m_library(QFileInfo(path).absoluteFilePath())
{
    if (!m_library.load())
        throw Exception(Format("无法加载模块“%s”：%s", path, m_library.errorString()));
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
