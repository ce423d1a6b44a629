#include "platform/Application.h"

#include "platform/Exception.h"
#include "platform/Form.h"

#include <QFileInfo>
#include <QGuiApplication>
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
    for (const QPointer<QObject>& form : QList(m_forms)) {
        if (form)
            static_cast<TForm*>(form.data())->Free();
    }
}

int TScreen::Width() const
{
    return QGuiApplication::primaryScreen()->size().width();
}

QString ModuleFileName(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath() : QString();
}
