/*
 * Carries messages as UTF-8 and learns the handled exception's type by rethrowing it.
 */
#include "platform/Exception.h"

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return "未知错误";
    }
}
