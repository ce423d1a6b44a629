#pragma once

#include "host/interfaces/f_TaxMgrIntf.h"
#include "refhost/objects/TaxItem.h"

// The parts of a query's result: its columns, its pages, and what is to be printed of it.
namespace refhost {

/// The values of `IColumnInfo::GetDataType` that this host uses.
enum ColumnType : int { TextColumn = 0, AmountColumn = 2, DateColumn = 6, RateColumn = 10 };

struct ColumnRecord {
    QString field;
    QString caption;
    int width = 90;
    ColumnType type = AmountColumn;
};

/// A field as the detail view shows and prints it: codes by their names, amounts grouped, the rate in per cent.
QString ShownText(TaxItem& item, const QString& field);

/// The name stays at the left, and nothing can be edited.
class ColumnInfo : public TInterfacedObject<IColumnInfo>
{
public:
    explicit ColumnInfo(ColumnRecord values) : record(std::move(values)) {}

    QString GetCaption() override { return record.caption; }
    int GetDataType() override { return record.type; }
    int GetWidth() override { return record.width; }
    QString GetFieldName() override { return record.field; }
    QString GetDataTypeText() override;
    bool GetVisible() override { return !m_hidden; }
    bool GetFixed() override { return record.field == "XM"; }
    bool GetEditable() override { return false; }
    void SetHidden(bool hidden) override { m_hidden = hidden; }

    const ColumnRecord record;

private:
    bool m_hidden = false;
};

class ColumnList : public TInterfacedObject<IColumnInfos>
{
public:
    explicit ColumnList(const QString& reportCode);

    int GetCount() override { return int(columns.size()); }
    Ref<IColumnInfo> GetItem(int index) override { return columns.at(index); }

    std::vector<Ref<ColumnInfo>> columns;
};

/// Pages through a list as it is at the moment. An empty list has one empty page.
class Pager : public TInterfacedObject<IPageInfo>
{
public:
    static constexpr int PageSize = 20;

    explicit Pager(Ref<TaxItemList> all) : m_all(std::move(all)) {}

    int GetRecordCount() override { return m_all->GetCount(); }
    int GetPageCount() override { return std::max((GetRecordCount() + PageSize - 1) / PageSize, 1); }
    int GetPageIndex() override { return std::clamp(m_page, 1, GetPageCount()); }
    void SetPageIndex(int page) override { m_page = page; }
    void NextPage() override { m_page = GetPageIndex() + 1; }
    void PriorPage() override { m_page = GetPageIndex() - 1; }
    bool IsLastPage() override { return GetPageIndex() == GetPageCount(); }
    bool IsFirstPage() override { return GetPageIndex() == 1; }

    /// A list of its own, so that sorting it leaves the pages as they are.
    Ref<TaxItemList> CurrentPage();

private:
    Ref<TaxItemList> m_all;
    int m_page = 1;
};

class PrintChoice : public TInterfacedObject<ITaxItemPrintParam>
{
public:
    Ref<IInterface> GetPrintItems() override { return items; }
    void SetPreview(int value) override { preview = value != 0; }
    void SetItems(const Ref<ITaxItems>& value) override { items = value; }

    bool preview = false;
    Ref<ITaxItems> items;
};

} // namespace refhost
