#pragma once

#include "platform/Interface.h"

/// Describes one column of a query's result.
class IColumnInfo : public Extends<IInterface>
{
public:
    /// The column's title.
    virtual QString GetCaption() = 0;
    /// 0 and 12 text, 1 a whole number, 2 and 3 amounts, 6 to 8 dates, 10 a rate, 11 yes or no.
    virtual int GetDataType() = 0;
    /// In pixels.
    virtual int GetWidth() = 0;
    /// The name that `ITaxItemManager::GetFieldText` takes.
    virtual QString GetFieldName() = 0;
    /// Kept with the grid's column.
    virtual QString GetDataTypeText() = 0;
    /// False hides the column.
    virtual bool GetVisible() = 0;
    /// True keeps it at the left while the grid scrolls.
    virtual bool GetFixed() = 0;
    /// False makes it read-only.
    virtual bool GetEditable() = 0;
    /// After true, `GetVisible` must answer false.
    virtual void SetHidden(bool hidden) = 0;
};

/// The columns of a query's result.
class IColumnInfos : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{0D9245BA-BE8E-4BD3-A675-9062D92C523F}"};

    /// The number of columns.
    virtual int GetCount() = 0;
    /// Counts from 0.
    virtual Ref<IColumnInfo> GetItem(int index) = 0;
};

/// The paging of a query. After a move `ITaxItemManager::GetItems` must give the new page.
class IPageInfo : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{C212DB2E-E0F7-48E7-8C73-B67C657D6778}"};

    /// The rows of the whole result.
    virtual int GetRecordCount() = 0;
    /// The number of pages.
    virtual int GetPageCount() = 0;
    /// The current page; the first is 1.
    virtual int GetPageIndex() = 0;
    /// Goes to that page.
    virtual void SetPageIndex(int page) = 0;
    /// Goes one page on.
    virtual void NextPage() = 0;
    /// Goes one page back.
    virtual void PriorPage() = 0;
    /// True when no page follows.
    virtual bool IsLastPage() = 0;
    /// True when no page comes before.
    virtual bool IsFirstPage() = 0;
};
