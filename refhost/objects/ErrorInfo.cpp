/*
 * Gathers failures into one text, joined by line breaks, under a single kind.
 */
#include "refhost/objects/ErrorInfo.h"

#include "platform/Text.h"

namespace refhost {

void ErrorInfo::AddErrors(const Ref<IErrorInfo>& other)
{
    AddError(other->GetKind(), other->GetText());
}

void ErrorInfo::Clear()
{
    m_kind = RESULTKIND_TEXT;
    m_text.clear();
}

void ErrorInfo::AddError(int kind, const QString& text)
{
    // The kind is replaced only while the text is empty, so later errors keep the first one's
    // kind.
    if (m_text.isEmpty())
        m_kind = kind;
    else if (!text.isEmpty())
        m_text += CRLF;
    m_text += text;
}

void ErrorInfo::AddErrorFmt(int kind, const QString& pattern, const QVariantList& values)
{
    AddError(kind, FormatList(pattern, values));
}

} // namespace refhost
