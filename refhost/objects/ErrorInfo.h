#pragma once

#include "host/interfaces/f_ErrorIntf.h"

namespace refhost {

class ErrorInfo : public TInterfacedObject<IErrorInfo>
{
public:
    explicit ErrorInfo(const QString& text = {}, int kind = RESULTKIND_TEXT) : m_kind(kind), m_text(text) {}

    int GetKind() override { return m_kind; }
    QString GetText() override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    void AddErrors(const Ref<IErrorInfo>& other) override;
    void Clear() override;
    void AddError(int kind, const QString& text) override;
    void AddErrorFmt(int kind, const QString& pattern, const QVariantList& values) override;

private:
    int m_kind;
    QString m_text;
};

/// A service that answers with 0 or -1 and keeps the details for `GetErrorInfo`.
template <class Base>
class ReportingService : public Base
{
public:
    Ref<IErrorInfo> GetErrorInfo() override { return m_result; }

protected:
    /// Runs one operation. Its failure becomes the result's text and gives -1.
    template <class Operation>
    int Attempt(Operation&& operation)
    {
        m_result = Make<ErrorInfo>();
        try {
            operation();
            return 0;
        } catch (...) {
            m_result = Make<ErrorInfo>(CurrentExceptionMessage());
            return -1;
        }
    }

    Ref<IErrorInfo> m_result = Make<ErrorInfo>();
};

} // namespace refhost
