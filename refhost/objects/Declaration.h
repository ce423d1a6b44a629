/*
 * Wraps declaration records in the interfaces that the module works with. Getters and setters act
 * on the object's own copy of the record, so a change made here does not reach the store by
 * itself. DeclarationList shares its declarations by reference, and RecordOf leads from such a
 * reference back to the record for code that needs its key.
 */
#pragma once

#include "refhost/objects/Objects.h"
#include "refhost/objects/Records.h"

namespace refhost {

class SubItem : public BusinessObject<ISBCBItem>
{
public:
    explicit SubItem(const QString& incomeItem = {}) : m_incomeItem(incomeItem) {}

    // Reads the source through its interface, so it takes any implementation of it and not only a
    // SubItem.
    void Assign(const Ref<IBusinessObject>& source) override { m_incomeItem = source.As<ISBCBItem>()->GetSDXM(); }
    QString GetSDXM() override { return m_incomeItem; }

private:
    QString m_incomeItem;
};

class SubItemList : public ItemList<ISBCBItem, ISBCBItems>
{
public:
    void Add(const Ref<ISBCBItem>& item) override { items.push_back(item); }
    // The new item is not part of the list until it is handed to Add.
    Ref<ISBCBItem> NewItem() override { return Make<SubItem>(); }
    int GetDataCount() override { return GetCount(); }
};

/// A declaration as it stood when it was read. The services go by its key, so a copy serves as well.
class Declaration : public BusinessObject<IDeclareInfo>
{
public:
    explicit Declaration(DeclarationRecord values) : record(std::move(values)) {}

    void Assign(const Ref<IBusinessObject>& source) override;

    QString GetStateText() override { return record.StateText(); }
    QString GetReportCode() override { return record.key.reportCode; }
    QString GetReportName() override { return ReportName(record.key.reportCode); }
    // Kept beside the record and not in it, so a declaration newly made from a record starts at 0.
    // Assign copies it all the same.
    double GetSBDate() override { return m_declarationDate; }
    QString GetSKSSQ() override { return record.key.month; }
    int GetFKResult() override { return record.feedbackResult; }
    QString GetFKMessage() override { return record.feedbackMessage; }
    int GetSendMode() override { return record.sendMode; }
    int GetSBType() override { return record.type; }
    TDateTime GetLastSendTime() override { return record.lastSendTime; }
    // The same month as GetSKSSQ gives; the record knows only one.
    QString GetSDYF() override { return record.key.month; }
    Money GetYJSE() override { return record.paid; }
    Money GetSJYNSE() override { return record.payable; }
    // Like the declaration date this lives only in the object, and RecordOf does not show it.
    Money GetExtraAmount() override { return m_extraAmount; }
    Money GetSRE() override { return record.income; }
    int GetNSRS() override { return record.taxpayers; }
    int GetNSRRC() override { return record.personTimes; }
    Ref<ISBCBItems> GetSBCBItems() override;
    GbkText GetBuildMessage() override { return buildMessage; }
    // The setters from here on change this object only. Others that hold a reference to it see the
    // new values at once, but a second Declaration made from the same record does not.
    void SetSBDate(double value) override { m_declarationDate = value; }
    void SetLastSendTime(TDateTime time) override { record.lastSendTime = time; }
    void SetYJSE(Money amount) override { record.paid = amount; }
    void SetSJYNSE(Money amount) override { record.payable = amount; }
    void SetExtraAmount(Money amount) override { m_extraAmount = amount; }
    void SetSRE(Money amount) override { record.income = amount; }
    void SetNSRS(int count) override { record.taxpayers = count; }
    void SetNSRRC(int count) override { record.personTimes = count; }
    void SetBuildState(const QString& state) override { buildState = state; }
    void SetBuildMessage(const GbkText& message) override { buildMessage = message; }
    int GetState() override { return record.state; }
    bool NeedBuild() override { return record.needsBuild; }
    // The rules for what may be sent or fetched are the record's. They are asked at each call, so
    // they follow changes made through the setters.
    bool CanDeclare() override { return record.CanSend(); }
    bool CanFeedback() override { return record.CanFetchFeedback(); }
    Ref<IInvalidInfo> GetInvalidInfo() override;
    QString GetDeptCode() override { return record.deptCode; }

    DeclarationRecord record;
    // This and the message belong to the object and not to the record, and Assign leaves both as
    // they are.
    QString buildState;
    GbkText buildMessage;

private:
    double m_declarationDate = 0;
    Money m_extraAmount;
    Ref<ISBCBItems> m_subItems; // made when first asked for
};

// The reference leads into the object, so something has to hold the declaration for as long as the
// record is used. It works only for a Declaration, not for other implementations of the interface.
inline const DeclarationRecord& RecordOf(const Ref<IDeclareInfo>& declaration)
{
    return ObjectOf<Declaration>(declaration).record;
}

class DeclarationList : public TInterfacedObject<IDeclareInfos>
{
public:
    explicit DeclarationList(const std::vector<DeclarationRecord>& records = {});

    int GetCount() override { return int(m_items.size()); }
    // An index outside the list throws, and so does the -1 of a failed IndexOfKjywr.
    Ref<IDeclareInfo> GetItem(int index) override { return m_items.at(index); }
    // Lets go of the list's references only; a declaration that is held elsewhere lives on.
    void Clear() override { m_items.clear(); }
    Ref<IDeclareInfo> Find(const QString& month, const QString& reportCode) override;
    Ref<IDeclareInfo> AddNew(const QString& reportCode, int type, int, int, int, int) override;
    // Duplicates are not looked for: a declaration added twice is counted twice.
    void Add(const Ref<IDeclareInfo>& declaration) override { m_items.push_back(declaration); }
    // Removes every entry equal to the given reference, and does nothing if there is none. Later
    // declarations move up, so indexes taken before no longer hold.
    void Remove(const Ref<IDeclareInfo>& declaration) override { std::erase(m_items, declaration); }
    int IndexOfKjywr(int kjywrId) override;

private:
    std::vector<Ref<IDeclareInfo>> m_items;
};

} // namespace refhost
