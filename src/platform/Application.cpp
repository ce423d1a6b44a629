/*
 * Holds the application and screen objects that are reached through two global pointers. Forms
 * enter a list through Own and are held weakly, so one destroyed elsewhere is skipped by Forms and
 * FreeForms. The other functions ask Qt, Xlib or the dynamic loader about the desktop and the
 * loaded modules.
 */
#include "platform/Application.h"

#include "platform/Exception.h"
#include "platform/Form.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QScreen>

#include <dlfcn.h>

namespace {

TApplication defaultApplication;
TScreen primaryScreen;

} // namespace

TApplication* Application = &defaultApplication;
TScreen* Screen = &primaryScreen;

void TApplication::HandleException() noexcept
{
    // The message is fetched before the body runs; what a handler throws is swallowed, since
    // nothing may leave this noexcept function.
    IgnoreFailure([this, message = CurrentExceptionMessage()] {
        if (OnException)
            OnException(message);
        else
            qWarning().noquote() << message;
    });
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::Own(TForm* form)
{
    m_forms.removeAll(nullptr);
    m_forms.append(form);
}

QList<TForm*> TApplication::Forms() const
{
    QList<TForm*> forms;
    for (const QPointer<QObject>& form : m_forms) {
        if (form)
            forms.append(static_cast<TForm*>(form.data()));
    }
    return forms;
}

void TApplication::FreeForms()
{
    // Walks a copy, since freeing a form may run code that calls Own; the copy's pointers still
    // turn null when one form takes another with it.
    for (const QPointer<QObject>& form : QList(m_forms)) {
        if (form)
            static_cast<TForm*>(form.data())->Free();
    }
}

int TScreen::Width() const
{
    return QGuiApplication::primaryScreen()->size().width();
}

// Qt does not tell. On X11 a compositor owns a selection; Qt has loaded Xlib there, so we need not link it.
bool DesktopBlendsWindows()
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == "xcb") {
        using Id = unsigned long;
        QLibrary xlib("X11", 6);
        const auto defaultScreen = reinterpret_cast<int (*)(Display*)>(xlib.resolve("XDefaultScreen"));
        const auto atom = reinterpret_cast<Id (*)(Display*, const char*, int)>(xlib.resolve("XInternAtom"));
        const auto owner = reinterpret_cast<Id (*)(Display*, Id)>(xlib.resolve("XGetSelectionOwner"));
        Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
        if (!display || !defaultScreen || !atom || !owner)
            return false;
        // Screen 0 gives "_NET_WM_CM_S0"; an owner of 0 means that no compositor holds it.
        const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(defaultScreen(display));
        return owner(display, atom(display, selection.constData(), false)) != 0;
    }
#endif
    return true;
}

QString ModuleFileName(const void* address)
{
    Dl_info info{};
    // Empty when no loaded module holds the address; a relative name is resolved against the
    // current directory.
    return dladdr(address, &info) ? QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath() : QString();
}
