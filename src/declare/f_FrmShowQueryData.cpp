/*
 * Shows the result of a prepared query in a modal dialog, one page at a time, with printing and
 * preview. The caller sets the query's parameters beforehand; the dialog shares the query object
 * and reads columns, rows, page state and errors from it. After the dialog appears, a timer opens
 * the query, builds the grid columns from its descriptions and loads the first page. Turning a
 * page moves the query's page info and then refills the grid rows from it.
 */
#include "declare/f_FrmShowQueryData.h"

#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_DebugIntf.h"
#include "ui_FrmShowQueryData.h"

#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

constexpr QColor clQueryFace = FromBgr(15724527);

// The defaults serve data types that KindOf does not know: left aligned, sorted as numbers and
// displayed as text.
struct ColumnKind {
    Qt::Alignment Alignment = Qt::AlignLeft;
    TSortType SortType = stNumber;
    TDisplayKind DisplayKind = dkText;
};

ColumnKind KindOf(int dataType, const QString& fieldName)
{
    switch (dataType) {
    case 0:
    case 12:
        // GH is sorted by event, which leaves the order to CompareQueryCells; other fields of
        // these types compare as plain text.
        return {Qt::AlignLeft, fieldName == "GH" ? stEvent : stText, dkText};
    case 1:
    case 2:
    case 3:
        return {Qt::AlignRight, stNumber, dkNumber};
    case 6:
    case 7:
    case 8:
        // Dates are displayed as dates but sorted by their text.
        return {Qt::AlignRight, stText, dkDate};
    case 10:
        return {Qt::AlignRight, stEvent, dkNumber};
    case 11:
        return {Qt::AlignLeft, stText, dkBoolean};
    }
    return {};
}

// A quick deduction, a standard deduction and a rate are the same for many rows; their sums would mean nothing.
bool IsSummed(int dataType, const QString& fieldName)
{
    // Both conditions must hold: a field of type 2 named SL gets no sum, while one of type 2 with
    // a name not excluded here does.
    return (dataType == 2 || dataType == 3) && fieldName != "SSKCS" && fieldName != "FYKCBZ" && fieldName != "SL";
}

} // namespace

void ShowQueryData(const QString& caption, const Ref<ITaxItemManager>& query)
{
    // ShowModal returns after the dialog is closed, and the scoped form is released at the end of
    // this function.
    const ScopedForm dialog(CreateForm<TFrmShowQueryData>(nullptr, query));
    dialog->setWindowTitle(caption);
    dialog->ShowModal();
}

TFrmShowQueryData::TFrmShowQueryData(Ref<ITaxItemManager> query)
    : ui(std::make_unique<Ui::FrmShowQueryData>()), m_query(std::move(query))
{
    ui->setupUi(Client());
    resize(Client()->size());
    SetColor(clQueryFace);
    // Dropping the fixed-size hint and adding the maximise button lets the user enlarge the
    // dialog. Changing window flags hides a visible widget, so this is done here, before the
    // dialog is shown.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    using Self = TFrmShowQueryData;
    // Connects two buttons to one handler, so both ways of giving a command behave alike.
    const auto bind = [this](QAbstractButton* button, QAbstractButton* toolButton, const auto& handler) {
        connect(button, &QAbstractButton::clicked, this, handler);
        connect(toolButton, &QAbstractButton::clicked, this, handler);
    };
    bind(ui->btnAdd, ui->ToolButton1, BindOperation(this, &Self::ToolButton1Click));
    bind(ui->btnModify, ui->BtnPrint, BindOperation(this, &Self::BtnPrintClick));
    bind(ui->btnSearch, ui->BtnSave, Bind(this, &Self::BtnSaveClick));
    // Two quick clicks turn two pages.
    ui->btnPageNext->OnClick = ui->btnPageNext->OnDblClick = BindOperation(this, &Self::btnPageNextClick);
    ui->btnPagePrev->OnClick = ui->btnPagePrev->OnDblClick = BindOperation(this, &Self::btnPagePrevClick);

    tmInitSystem.setInterval(10ms);
    tmInitSystem.callOnTimeout(this, BindOperation(this, &Self::tmInitSystemTimer));
}

TFrmShowQueryData::~TFrmShowQueryData() = default;

void TFrmShowQueryData::FormCreate()
{
    Tfrm_TavikCustomDlg::FormCreate();
    // Created here and not in the constructor, so m_grid is null until FormCreate has run. The
    // value reader works on the same query object that supplies the rows.
    m_grid = std::make_unique<TVSTGridViewer>(ui->tbcClientPanel);
    m_grid->SetValueReader(Make<TTaxItemValueObject>(m_query));
    m_grid->Events.OnCompare = CompareQueryCells;
    m_grid->SetStyle(GRIDSTYLE_ZEBRA);
    m_grid->SetFooterHeight(0);
}

// The query waits for the timer, so that the dialog is on the screen before the host is asked.
void TFrmShowQueryData::FormShow()
{
    Tfrm_TavikCustomDlg::FormShow();
    tmInitSystem.start();
}

void TFrmShowQueryData::FormDestroy()
{
    // The viewer is released here explicitly, while ui and the panel it was created on still
    // exist.
    m_grid.reset();
}

void TFrmShowQueryData::tmInitSystemTimer()
{
    // Stopped before the query runs, so that a tick during a slow query or an open message box
    // cannot start it twice.
    tmInitSystem.stop();
    InitSystem();
    // Focus is set after InitSystem has returned, because the window is disabled during it and a
    // disabled widget does not take the focus.
    m_grid->Frame->vstMain()->setFocus();
}

void TFrmShowQueryData::InitSystem()
{
    setEnabled(false);
    // The guard enables the window again on every way out, including an exception, so the user is
    // not left with a dead dialog.
    const auto enable = qScopeGuard([this] { setEnabled(true); });

    QString errorText;
    const bool opened = OpenQuery(errorText);
    if (!errorText.isEmpty())
        GetUIService()->ShowMessage(errorText);
    if (!opened)
        Close();
    DoQuery();
}

bool TFrmShowQueryData::OpenQuery(QString& errorText)
{
    QString unused;
    if (m_query->OpenQuery(unused) != 0) {
        // The text for the user comes from the query's error info; the string filled by the call
        // itself is not used.
        errorText = m_query->GetErrorInfo()->GetText();
        return false;
    }
    // The column descriptions are read from the query only after it has been opened successfully.
    InitColumns();
    return true;
}

void TFrmShowQueryData::InitColumns()
{
    m_grid->Columns.Clear();
    const Ref<IColumnInfos> descriptions = m_query->GetColumnInfos();
    for (int index = 0, count = descriptions->GetCount(); index < count; ++index) {
        const Ref<IColumnInfo> description = descriptions->GetItem(index);
        if (const QString field = description->GetFieldName(); field == "QSRQ" || field == "ZZRQ")
            description->SetHidden(true);
        SetColumnFormat(*description, AddColumn(m_grid->Columns, *description));
    }
    // Called once, after the last column has been described.
    m_grid->BuildColumns();
}

// Returns a reference to the column just added; InitColumns uses it at once, before the next Add.
TVSTColumn& TFrmShowQueryData::AddColumn(TVSTColumns& columns, IColumnInfo& description)
{
    TVSTColumn& column = columns.Add();
    column.DataTypeText = description.GetDataTypeText();
    column.Visible = description.GetVisible();
    column.Caption = description.GetCaption();
    column.FieldName = description.GetFieldName();
    column.Fixed = description.GetFixed();
    column.Width = description.GetWidth();
    // The description says whether a field can be edited and the grid wants the opposite, hence
    // the negation.
    column.ReadOnly = !description.GetEditable();

    const ColumnKind kind = KindOf(description.GetDataType(), column.FieldName);
    column.Alignment = kind.Alignment;
    column.SortType = kind.SortType;
    column.DisplayKind = kind.DisplayKind;
    return column;
}

void TFrmShowQueryData::SetColumnFormat(IColumnInfo& description, TVSTColumn& column)
{
    TVSTFooterColumn& footer = column.FooterColumn;
    // The XM column carries the record count. It is tested first, so it gets no sum whatever its
    // data type.
    if (column.FieldName == "XM") {
        footer.SummaryKind = skCount;
        footer.DisplayFormat = "记录数：0";
        footer.Alignment = Qt::AlignLeft;
    } else if (IsSummed(description.GetDataType(), column.FieldName)) {
        footer.SummaryKind = skSum;
        footer.DisplayFormat = "#,##0.00;-#,##0.00";
        footer.Alignment = Qt::AlignRight;
    }
}

void TFrmShowQueryData::DoQuery()
{
    Ref<ITaxItems> list = m_query->GetItemList();
    // Only -1 counts as failure; any other result loads the first page, even if it turns out to
    // have no rows.
    if (m_query->QueryItems(list, true, 0, m_query->GetQueryParam(), nullptr, 0) == -1)
        ShowResultInfo("查询结果", m_query->GetErrorInfo());
    else
        LoadPageData(true);
}

void TFrmShowQueryData::LoadPageData(bool reset)
{
    // Held until the end of the method, so clearing and refilling the rows count as one update of
    // the grid.
    const GridUpdate update(*m_grid);
    m_grid->Rows.clear();
    // The page info comes before the items, so on a reset the index is already back at 1 when the
    // rows are read.
    UpdatePageInfo(reset);
    const Ref<ITaxItems> items = m_query->GetItems();
    for (int index = 0, count = items->GetCount(); index < count; ++index)
        m_grid->Rows.push_back(items->GetAt(index));
    m_grid->RefreshData();
}

void TFrmShowQueryData::UpdatePageInfo(bool reset)
{
    const Ref<IPageInfo> pages = m_query->GetPageInfo();
    if (reset)
        pages->SetPageIndex(1);
    // On the first of three pages this reads "1/3", with the previous button disabled and the next
    // one enabled.
    ui->lblPageInfo->setText(Format("%d/%d", pages->GetPageIndex(), pages->GetPageCount()));
    ui->lblPageRecCount->setText(Format("共%d条记录", pages->GetRecordCount()));
    ui->btnPageNext->setEnabled(!pages->IsLastPage());
    ui->btnPagePrev->setEnabled(!pages->IsFirstPage());
}

// The grid lets go of the old page's rows before the host does.
void TFrmShowQueryData::TurnPage(void (IPageInfo::*move)())
{
    const GridUpdate update(*m_grid);
    m_grid->Rows.clear();
    // move is the page info method for going forward or back, so both directions share this code.
    std::invoke(move, *m_query->GetPageInfo());
    // Passing false keeps the page just reached; true would return to page 1.
    LoadPageData(false);
}

void TFrmShowQueryData::CompareQueryCells(const TVariant& first, const TVariant& second, int& result,
                                          const QString& fieldName)
{
    // For fields other than GH and SL the result stays as the grid passed it in.
    if (fieldName == "GH")
        result = GetBaseFuncs()->CompareGH(VarToStr(first), VarToStr(second));
    else if (fieldName == "SL")
        result = GetBaseFuncs()->CompareSL(VarToStr(first), VarToStr(second));
}

void TFrmShowQueryData::DoPreview()
{
    Traced("TFrmShowQueryData.DoPreview", [&] { PrintPage(true, "预览数据"); });
}

void TFrmShowQueryData::DoPrint()
{
    Traced("TFrmShowQueryData.DoPrint", [&] { PrintPage(false, "打印"); });
}

void TFrmShowQueryData::PrintPage(bool preview, const QString& title)
{
    const Ref<ITaxItemPrintParam> params = m_query->GetPrintParam();
    params->SetPreview(preview ? 1 : 0);
    // The items are those of the page on display, so printing and preview cover that page and not
    // the whole query.
    params->SetItems(m_query->GetItems());

    QString sortField;
    std::uint8_t direction = SORT_DESCENDING;
    // Asks the grid for its current sort field and direction, so that the printed rows follow the
    // order on the screen. Both variables have a starting value: no field, descending.
    m_grid->GetDataSetAndColInfo(sortField, direction);
    params->GetPrintItems().As<ITaxItems>()->Sort(sortField, 0, direction, 1);

    m_query->PrintItems(params, 0);
    // The query's outcome is shown after success as well as failure, since the return value of
    // PrintItems is not examined.
    ShowResultInfo(title, m_query->GetErrorInfo());
}
