#pragma once

#include "host/interfaces/f_PLDRMgrIntf.h"
#include "refhost/objects/ErrorInfo.h"
#include "refhost/objects/Objects.h"
#include "refhost/services/Host.h"
#include "refhost/services/ImportSheet.h"

namespace refhost {

/// One enterprise's imported rows, ready for `Books::EnterIncome`. They are in memory only.
class ImportItem : public BusinessObject<IPLDRItem>
{
public:
    explicit ImportItem(ImportedEnterprise imported) : data(std::move(imported)) {}

    QString GetKJYWRBM() override { return data.agent.code; }
    QString GetKJYWRMC() override { return data.agent.name; }
    int GetSBRC() override { return int(data.rows.size()); }
    Money GetSE() override { return data.tax; }
    Money GetSRE() override { return data.income; }
    void SetChecked(bool value) override { checked = value; }

    const ImportedEnterprise data;
    bool checked = false;
};

class ImportItems : public TInterfacedObject<IPLDRItems>
{
public:
    int GetCount() override { return int(m_items.size()); }
    void Remove(const Ref<IPLDRItem>& item) override;
    Ref<IPLDRItem> GetItem(int index) override { return m_items.at(index); }
    int IndexOfKJYWRBM(const QString& code) override;

    /// Adds the item, in place of an earlier one of its enterprise; true when there was one.
    bool Put(const Ref<ImportItem>& item);

private:
    std::vector<Ref<ImportItem>> m_items;
};

/// Imports interest and dividend income of the working month. An enterprise is imported whole or not at all.
class ImportManager : public ReportingService<TInterfacedObject<ILXGXHLPLDRManager>>
{
public:
    explicit ImportManager(Host& host) : m_host(host) {}

    void SaveTemplate() override;
    int CheckItem(const Ref<IPLDRItem>& item) override;
    Ref<IPLDRItems> GetItems() override { return m_items; }
    int ImportFile(const QString& fileName, const Ref<IProgressView>& progress) override;

private:
    ImportedSheet Read(const QString& fileName, const Ref<IProgressView>& progress);

    Host& m_host;
    const Ref<ImportItems> m_items = Make<ImportItems>();
};

class ImportService : public TInterfacedObject<IPLDRService>
{
public:
    explicit ImportService(Host& host) : m_manager(Make<ImportManager>(host)) {}

    Ref<ILXGXHLPLDRManager> GetPLDRManager() override { return m_manager; }

private:
    const Ref<ImportManager> m_manager;
};

} // namespace refhost
