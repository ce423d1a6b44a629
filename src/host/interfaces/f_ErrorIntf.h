#pragma once

#include "platform/Interface.h"

#include <QVariant>

/// The kind of every message that the module adds.
inline constexpr int RESULTKIND_TEXT = 1;
/// The text is the path of a GBK text file, which the module deletes once it is shown.
inline constexpr int RESULTKIND_FILE = 2;

/// The result of a host operation, or the messages of a whole run.
class IErrorInfo : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{47E59546-745A-4695-BB19-1B2166794D00}"};

    /// `RESULTKIND_FILE`, or any other value for a plain text.
    virtual int GetKind() = 0;
    /// All messages, or the path of the result file.
    virtual QString GetText() = 0;
    /// Replaces the text.
    virtual void SetText(const QString& text) = 0;
    /// Appends all messages of the other.
    virtual void AddErrors(const Ref<IErrorInfo>& other) = 0;
    /// Removes every message.
    virtual void Clear() = 0;
    /// Appends one message.
    virtual void AddError(int kind, const QString& text) = 0;
    /// Appends one message, filled in as `FormatList` does.
    virtual void AddErrorFmt(int kind, const QString& pattern, const QVariantList& values) = 0;
};
