/*
 * Checks the entered staff record and, when it passes, saves it for the current agent.
 */
#include "refhost/services/OperatorManager.h"

#include <QRegularExpression>

namespace refhost {

int OperatorManager::SaveBSRY(QString& wrongField)
{
    static const QRegularExpression mobileNumber(QRegularExpression::anchoredPattern("1[0-9]{10}"));
    // The name goes first, so when both are wrong only "XM" is reported.
    wrongField = m_entered.name.isEmpty() ? "XM" : mobileNumber.match(m_entered.mobile).hasMatch() ? "" : "SJ";
    m_saveResult = Attempt([&] {
        if (!wrongField.isEmpty())
            throw Exception(wrongField == "XM" ? "姓名不能为空。" : "手机号码应为以1开头的11位数字。");
        m_books.SaveStaff(m_books.CurrentAgentId(), m_entered);
    });
    // Tells of the fields alone; whether the books took the record is in GetSaveResult.
    return wrongField.isEmpty() ? 0 : -1;
}

} // namespace refhost
