/*
 * Fetches, shows and prints the rows of one report for the current agent. A query wraps each store
 * row in an item of the caller's list; printing turns one page of such items into a table and
 * passes it to the printer as a job. `OpenQuery` has to come before `PrintItems`, because the
 * printed columns are taken from the list that it makes.
 */
#include "refhost/services/TaxItemManager.h"

#include <QApplication>

namespace refhost {

int TaxItemManager::QueryItems(Ref<ITaxItems>& list, bool replace, int, const Ref<ITaxItemQueryParam>& conditions,
                               const Ref<IInterface>&, int)
{
    return Attempt([&] {
        const QueryConditions& months = ObjectOf<QueryConditions>(conditions);
        std::vector<Ref<TaxItem>>& items = ObjectOf<TaxItemList>(list).items;
        // Without `replace` the new rows go behind those already there, and nothing filters out
        // duplicates: running the same query twice lists its rows twice.
        if (replace)
            items.clear();
        for (IncomeRow& row : m_host.books.Rows(m_host.books.CurrentAgentId(), m_reportCode, months.from, months.to))
            items.push_back(Make<TaxItem>(std::move(row)));
    });
}

QString TaxItemManager::GetFieldText(const Ref<ITaxItem>& item, const QString& field)
{
    return ShownText(ObjectOf<TaxItem>(item), field);
}

int TaxItemManager::OpenQuery(QString&)
{
    return Attempt([this] { m_columns = Make<ColumnList>(m_reportCode); });
}

QString TaxItemManager::PrintItems(const Ref<ITaxItemPrintParam>& params, int)
{
    // The caller gets a text instead of the code that `Attempt` returns, so that code is dropped
    // and the outcome is read from `m_result`.
    Attempt([&] {
        const PrintChoice& choice = ObjectOf<PrintChoice>(params);
        const TaxItemList& page = ObjectOf<TaxItemList>(choice.items);
        if (page.items.empty())
            throw Exception("没有可打印的数据。");
        PrintJob job{PageReport(page)};
        // Index 0 exists because `PageReport` sets one head line, even for an agent without a
        // name.
        job.Name = Format("%s_%s_%s", job.Report.Title, m_conditions->from, job.Report.HeadLines[0].Left);
        job.Preview = choice.preview;
        job.ShowSettings = true;
        job.Owner = QApplication::activeModalWidget();
        m_host.printer.Print(job);
    });
    return m_result->GetText();
}

// The paper says which page of the result it holds, so that nobody takes it for the whole report.
TableReport TaxItemManager::PageReport(const TaxItemList& page)
{
    TableReport report{ReportName(m_reportCode) + "明细"};
    // The months come from `m_conditions`, the object that `GetQueryParam` hands out, not from the
    // conditions last passed to `QueryItems`.
    report.HeadLines = {{m_host.books.FindAgent(m_host.books.CurrentAgentId()).name,
                         Format("所得期间：%s至%s", FirstDayOf(m_conditions->from).toString(Qt::ISODate),
                                LastDayOf(m_conditions->to).toString(Qt::ISODate))}};
    // With page index 2, 5 pages, 20 items here and 93 records in the pager, this reads
    // 第2/5页，20条记录；全部共93条记录.
    report.FootLines = {{Format("以上为查询结果的第%d/%d页，%d条记录；全部共%d条记录。", m_pager->GetPageIndex(),
                                m_pager->GetPageCount(), int(page.items.size()), m_pager->GetRecordCount())}};

    report.FontSize = 7;
    report.Rows.resize(page.items.size());
    for (const Ref<ColumnInfo>& column : m_columns->columns) {
        if (!column->GetVisible())
            continue;
        const ColumnRecord& record = column->record;
        report.Columns.push_back({record.caption, double(record.width), record.type != TextColumn});
        // The table is filled column by column: a visible column adds one cell to each row, so the
        // cells stay in the order of `Columns`. Three visible columns and 20 items give 20 rows of
        // 3 cells.
        for (std::size_t row = 0; row < page.items.size(); ++row)
            report.Rows[row] += ShownText(*page.items[row], record.field);
    }
    return report;
}

} // namespace refhost
