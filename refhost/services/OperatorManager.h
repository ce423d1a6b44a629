/*
 * Collects the fields of a staff record through its setters and writes them to the books in one
 * step with SaveBSRY, whose outcome GetSaveResult repeats.
 */
#pragma once

#include "host/interfaces/f_CZYXXMgrIntf.h"
#include "refhost/objects/ErrorInfo.h"
#include "refhost/objects/Objects.h"
#include "refhost/store/Books.h"

namespace refhost {

/// Keeps one staff record for each agent. It wants a name, and a mobile number of eleven digits that begins with 1.
class OperatorManager : public ReportingService<BusinessObject<ICZYManager>>
{
public:
    explicit OperatorManager(Books& books) : m_books(books) {}

    // Comes from the books, so a name that was set but not saved does not show here.
    QString GetBSRYXM() override { return m_books.TaxStaffName(m_books.CurrentAgentId()); }
    void SetXM(const QString& name) override { m_entered.name = name; }
    void SetSJ(const QString& mobile) override { m_entered.mobile = mobile; }
    void SetGDDH(const QString& landline) override { m_entered.landline = landline; }
    void SetGW(const QString& post) override { m_entered.post = post; }
    void SetLXDZ(const QString& address) override { m_entered.address = address; }
    // Just 1 means yes; any other number means no.
    void SetIsBSRY(int isStaff) override { m_entered.handlesTax = isStaff == 1; }
    QString GetGWList() override { return "办税员\r\n财务负责人\r\n法定代表人\r\n其他"; }
    int GetSaveResult() override { return m_saveResult; }
    int SaveBSRY(QString& wrongField) override;

private:
    Books& m_books;
    StaffRecord m_entered;
    // What Attempt gave at the last SaveBSRY, and 0 before the first.
    int m_saveResult = 0;
};

} // namespace refhost
