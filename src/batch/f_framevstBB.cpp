/*
 * Shows two lists in one frame: the copy list, which the base class fills from the step's manager,
 * and the import list, which is built here from the host's imported items. One view is visible at
 * a time, but both grids keep their rows and ticks. Ticks in the import list are written back to
 * the host's items, and the owner hears of a change through CheckChanged. A successful import and
 * a deletion both rebuild the import list from the host and then reload the copy list.
 */
#include "batch/f_framevstBB.h"

#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "ui_framevstBB.h"

#include <QScopeGuard>

namespace {

constexpr TEnterpriseColumn CopyFigures[] = {
    {"数据来源月份", 120, TRowField::SourceSDYF},
    {"工薪收入额", 120, TRowField::Income},
    {"税额", 120, TRowField::Tax},
    {"工薪人数", 120, TRowField::Persons},
};

constexpr TEnterpriseColumn ImportFigures[] = {
    {"收入额", 120, TRowField::Income},
    {"税额", 120, TRowField::Tax},
    {"申报人次", 120, TRowField::Persons},
};

void ShowImportResult(const Ref<IErrorInfo>& result)
{
    constexpr char Caption[] = "结果";
    if (result->GetKind() == RESULTKIND_FILE)
        ShowResultInfo(Caption, result);
    else
        GetUIService()->GetResultView()->ShowText(GbkText(result->GetText()), SAVE_AND_CLOSE_BUTTONS, Caption);
}

} // namespace

Tframe_vstSCBB::Tframe_vstSCBB(QWidget* parent)
    : Tframe_vstBase(parent, CopyFigures), ui(std::make_unique<Ui::framevstBB>())
{
    SetUp(*ui);
    SetUpImportList();
    ui->imgFZLS->OnClick = ui->imgFZLSBack->OnClick = Bind(this, &Tframe_vstSCBB::ShowCopyMode);
    ui->imgPLDR->OnClick = ui->imgPLDRBack->OnClick = Bind(this, &Tframe_vstSCBB::ShowImportMode);
    connect(ui->btnImport, &QAbstractButton::clicked, this, BindOperation(this, &Tframe_vstSCBB::btnImportClick));
    connect(ui->btnDelete, &QAbstractButton::clicked, this, BindOperation(this, &Tframe_vstSCBB::btnDeleteClick));
    connect(ui->lblDownLoad, &QAbstractButton::clicked, this, BindOperation(this, &Tframe_vstSCBB::lblDownLoadClick));
}

Tframe_vstSCBB::~Tframe_vstSCBB() = default;

void Tframe_vstSCBB::SetUpImportList()
{
    TVirtualStringTree* grid = ui->vstPLDR;
    SetUpEnterpriseGrid(grid, ui->chkImportAll, ImportFigures);
    grid->OnInitNode = Bind(this, &Tframe_vstSCBB::vstPLDRInitNode);
    grid->OnGetText = Bind(this, &Tframe_vstSCBB::vstPLDRGetText);
    grid->OnCompareNodes = Bind(this, &Tframe_vstSCBB::vstPLDRCompareNodes);
    grid->OnChecked = Bind(this, &Tframe_vstSCBB::vstPLDRChecked);
    grid->OnResize = Bind(this, [grid] { FitColumns(grid, BaseDesignWidth, 3); });
    connect(ui->chkImportAll, &QCheckBox::clicked, this, Bind(this, &Tframe_vstSCBB::chkImportAllClick));
}

void Tframe_vstSCBB::ShowCopyMode()
{
    ui->lbl3->setText("请选择从最近历史月份复制生成本月“正常工资薪金(含外籍)”的企业");
    ui->lbl1->setText("适用于无工资变化的企业进行批量处理。");
    ShowView(false);
}

void Tframe_vstSCBB::ShowImportMode()
{
    ui->lbl3->setText("请批量导入多个企业\"利息股息红利所得\"数据。");
    ui->lbl1->setText("适用于每月数据有变化的企业进行批量导入。");
    ShowView(true);
}

// A view hides its own tab, and so uncovers the highlighted one beneath.
void Tframe_vstSCBB::ShowView(bool importing)
{
    using Widgets = std::initializer_list<QWidget*>;
    for (QWidget* part : Widgets{ui->imgPLDR, vstQYDataBase})
        part->setVisible(!importing);
    for (QWidget* part : Widgets{ui->imgFZLS, ui->vstPLDR, ui->lblDownLoad, ui->btnImport, ui->btnDelete})
        part->setVisible(importing);
}

void Tframe_vstSCBB::LoadData(TQYStep step)
{
    Tframe_vstBase::LoadData(step);
    // The base has dropped the old sort and set the new row count, so the order has to be set
    // after it. Descending puts the ticked rows first.
    vstQYDataBase->Sort(CheckColumn, Qt::DescendingOrder);
}

void Tframe_vstSCBB::vstQYDataBaseInitNode(TVirtualNode& node)
{
    Tframe_vstBase::vstQYDataBaseInitNode(node);
    // A node's index is the enterprise's position in the manager's list, so the tick comes from
    // the same entry as the row's figures.
    vstQYDataBase->SetChecked(node, Manager->GetInfo(node.Index()).Checked);
}

void Tframe_vstSCBB::vstQYDataBaseCompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column,
                                               int& result)
{
    // The check column has no figure behind it. With 1 for ticked and 0 for not, a ticked first
    // row against an unticked second gives 1, and two alike give 0.
    if (column == CheckColumn)
        result = first.Checked() - second.Checked();
    else
        Tframe_vstBase::vstQYDataBaseCompareNodes(first, second, column, result);
}

TVirtualStringTree* Tframe_vstSCBB::ImportGrid() const
{
    return ui->vstPLDR;
}

void Tframe_vstSCBB::LoadImportList()
{
    TVirtualStringTree* grid = ui->vstPLDR;
    // Nodes take their item by index, so the rows of the former items must go before the new count
    // is set.
    grid->Clear();
    grid->ForgetSort();
    grid->SetRootNodeCount(GetPLDRManager()->GetItems()->GetCount());
    grid->Sort(CodeColumn, Qt::AscendingOrder);
    ui->chkImportAll->setChecked(AllChecked(grid));
}

std::vector<TImportRow> Tframe_vstSCBB::ImportRows(bool checkedOnly) const
{
    std::vector<TImportRow> rows;
    for (int index = 0; index < ui->vstPLDR->RootNodeCount(); ++index) {
        const TVirtualNode& node = ui->vstPLDR->Node(index);
        if (const auto* row = node.As<TImportRow>(); row && (node.Checked() || !checkedOnly))
            rows.push_back(*row);
    }
    return rows;
}

void Tframe_vstSCBB::vstPLDRInitNode(TVirtualNode& node)
{
    // The index serves for this lookup alone. The row keeps the item itself, so sorting or
    // deleting later cannot make it stand for another one.
    const Ref<IPLDRItem> item = GetPLDRManager()->GetItems()->GetItem(node.Index());
    node.Data = TImportRow{{.Code = item->GetKJYWRBM(),
                            .Name = item->GetKJYWRMC(),
                            .Income = item->GetSRE(),
                            .Tax = item->GetSE(),
                            .Persons = item->GetSBRC()},
                           item};
    node.HasCheckBox = true;
}

void Tframe_vstSCBB::vstPLDRGetText(const TVirtualNode& node, int column, QString& text)
{
    const auto* row = node.As<TImportRow>();
    if (!row)
        return;
    const TRowField field = FieldOfColumn(ImportFigures, column);
    if (field == TRowField::Income || field == TRowField::Tax)
        text = FloatToStr((field == TRowField::Income ? row->Income : row->Tax).ToDouble());
    else
        text = FieldText(*row, field);
}

void Tframe_vstSCBB::vstPLDRCompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column, int& result)
{
    const auto* firstRow = first.As<TImportRow>();
    const auto* secondRow = second.As<TImportRow>();
    if (firstRow && secondRow)
        result = CompareRows(*firstRow, *secondRow, FieldOfColumn(ImportFigures, column));
}

void Tframe_vstSCBB::vstPLDRChecked()
{
    // The handler is not told which row changed, so the tick of each row is copied to its host
    // item.
    for (int index = 0; index < ui->vstPLDR->RootNodeCount(); ++index) {
        const TVirtualNode& node = ui->vstPLDR->Node(index);
        if (const auto* row = node.As<TImportRow>())
            row->Item->SetChecked(node.Checked());
    }
    ui->chkImportAll->setChecked(AllChecked(ui->vstPLDR));
    CheckChanged();
}

void Tframe_vstSCBB::chkImportAllClick()
{
    ui->vstPLDR->SetAllChecked(ui->chkImportAll->isChecked());
    vstPLDRChecked();
}

void Tframe_vstSCBB::btnImportClick()
{
    QString fileName;
    const bool chosen = GetUIService()->SelectOpenFile(fileName, "打开", "Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx");
    // The form can be closed while the file dialog is open, and then neither list may be loaded
    // any more.
    if (OwnerForm->IsClosed())
        return;
    // After a cancelled dialog the import list stays as it is, but the copy list is still
    // reloaded.
    if (chosen)
        ImportFile(fileName);
    ReloadCopyList();
}

void Tframe_vstSCBB::ImportFile(const QString& fileName)
{
    const Ref<ILXGXHLPLDRManager> imports = GetPLDRManager();
    ProgressScope progress(GetUIService()->NewProgressView());
    const int result = imports->ImportFile(fileName, progress.View());
    // The file is imported or not by now, whatever becomes of the window.
    Logged("IProgressView.Close", [&] { progress.Close(); });
    // On failure the import list is left as it stands, because the guard that reloads it is not
    // yet in place.
    if (result != 0)
        return GetUIService()->ShowMessage(imports->GetErrorInfo()->GetText());

    // Whatever becomes of the result window: a row must not show other amounts than a run would process.
    const auto reload = qScopeGuard(Bind(this, &Tframe_vstSCBB::LoadImportList));
    ShowImportResult(imports->GetErrorInfo());
}

void Tframe_vstSCBB::btnDeleteClick()
{
    // The copies hold their items, so what is removed below is what was ticked before the
    // question, and each item outlives its own removal.
    const std::vector<TImportRow> rows = ImportRows(true);
    if (rows.empty())
        return GetUIService()->ShowMessage("请选择需删除的导入数据。");
    if (!GetUIService()->Confirm("是否确认删除所选的数据？"))
        return;

    const Ref<IPLDRItems> items = GetPLDRManager()->GetItems();
    for (const TImportRow& row : rows)
        items->Remove(row.Item);
    // The import list comes first, because the reload of the copy list ends by reporting a change,
    // and the owner then counts the rows of both grids.
    LoadImportList();
    ReloadCopyList();
}

void Tframe_vstSCBB::ReloadCopyList()
{
    // Mode is the step of the last load. Loading does not itself tell the owner that the rows have
    // changed, hence the call after it.
    LoadData(Mode);
    CheckChanged();
}

void Tframe_vstSCBB::lblDownLoadClick()
{
    const Ref<IPLDRManager> imports = GetPLDRManager();
    imports->SaveTemplate();
    GetUIService()->ShowMessage(imports->GetErrorInfo()->GetText());
}
