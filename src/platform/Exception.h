#pragma once

#include <QString>

#include <stdexcept>

/// A failure with a message that is fit for the log or for the user.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& message);
};

/// The message of the exception being handled, whatever its type. Only for use inside a catch block.
QString CurrentExceptionMessage();

/// Runs `body` where nobody could act on its failure, such as in a destructor or while logging.
template <class Body>
void IgnoreFailure(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}
