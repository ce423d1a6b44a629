/*
 * Fills a grid from the step's manager and keeps its ticks, its check-all box and the owner's
 * totals in agreement. The constructor builds the controls and binds the grid's events; after that
 * the owner must call SetManager before LoadData, which uses the manager without a test. LoadData
 * sets the row count, and each node then takes a copy of its entry, from which the cell texts and
 * the sort order come. Derived frames vary the columns, the set-up and single events.
 */
#include "batch/f_framevstBase.h"

#include "host/f_BusinessIntf.h"
#include "ui_framevstBase.h"

namespace {

constexpr TEnterpriseColumn Figures[] = {
    {"上月工薪收入额", 120, TRowField::Income},
    {"上月税额", 120, TRowField::Tax},
    {"上月工薪人数", 120, TRowField::Persons},
};

} // namespace

Tframe_vstBase::Tframe_vstBase(QWidget* parent) : Tframe_vstBase(parent, Figures)
{
    SetUpWithHint("请选择批量生成企业");
}

void Tframe_vstBase::SetUpWithHint(const QString& hint)
{
    // A local definition will do, since it holds just pointers, and the widgets belong to this
    // frame as their parent.
    Ui::framevstBase ui;
    SetUp(ui);
    ui.lbl3->setText(hint);
}

void Tframe_vstBase::SetUpControls(QLabel* period, TVirtualStringTree* grid, QCheckBox* checkAll)
{
    lblSDYF = period;
    vstQYDataBase = grid;
    chkAll = checkAll;

    SetUpEnterpriseGrid(grid, chkAll, m_figures);
    // A pointer to a virtual member picks the override when it is called, so a derived frame need
    // not bind its own version.
    grid->OnInitNode = Bind(this, &Tframe_vstBase::vstQYDataBaseInitNode);
    grid->OnGetText = Bind(this, &Tframe_vstBase::vstQYDataBaseGetText);
    grid->OnCompareNodes = Bind(this, &Tframe_vstBase::vstQYDataBaseCompareNodes);
    grid->OnChecked = Bind(this, &Tframe_vstBase::vstQYDataBaseChecked);
    grid->OnResize = Bind(this, &Tframe_vstBase::vstQYDataBaseResize);
    // Qt emits clicked for the user's click but not for setChecked, so the box can follow the
    // ticks without ticking rows in turn.
    connect(chkAll, &QCheckBox::clicked, this, Bind(this, &Tframe_vstBase::chkAllClick));
}

void Tframe_vstBase::ShowPeriod()
{
    lblSDYF->setText(MonthText(GetDLBManager()->GetSDYF()));
}

void Tframe_vstBase::LoadData(TQYStep step)
{
    // The rows go before the reload, because nodes look their entries up by index and the manager
    // may replace those. Mode must be set before new rows are made, as RowOf chooses the figures
    // by it.
    vstQYDataBase->Clear();
    vstQYDataBase->ForgetSort();
    Mode = step;
    ShowPeriod();
    Manager->RequestReload();
    if (step != QYSTEP_NONE)
        vstQYDataBase->SetRootNodeCount(Manager->Count());
}

TEnterpriseSBInfo Tframe_vstBase::RowOf(const TEnterpriseInfo& info) const
{
    const bool generating = Mode == QYSTEP_BB;
    return {.AgentId = info.AgentId,
            .Code = info.Agent->GetKjywrBM(),
            .Name = info.Agent->GetKjywrMC(),
            .Income = generating ? info.BBIncome : info.Income,
            .Tax = generating ? info.BBTax : info.Tax,
            .Persons = generating ? info.BBPersons : info.Persons,
            .SourceSDYF = info.SourceSDYF,
            .StateText = Mode == QYSTEP_FK && info.Declaration ? info.Declaration->GetStateText() : QString(),
            .Declaration = info.Declaration,
            .Agent = info.Agent};
}

void Tframe_vstBase::vstQYDataBaseInitNode(TVirtualNode& node)
{
    node.Data = RowOf(Manager->GetInfo(node.Index()));
    node.HasCheckBox = true;
}

QString Tframe_vstBase::GetCellText(const TEnterpriseSBInfo& row, int column) const
{
    return FieldText(row, FieldOfColumn(m_figures, column));
}

void Tframe_vstBase::vstQYDataBaseGetText(const TVirtualNode& node, int column, QString& text)
{
    if (const auto* row = node.As<TEnterpriseSBInfo>())
        text = GetCellText(*row, column);
}

void Tframe_vstBase::vstQYDataBaseCompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column,
                                               int& result)
{
    const auto* firstRow = first.As<TEnterpriseSBInfo>();
    const auto* secondRow = second.As<TEnterpriseSBInfo>();
    if (firstRow && secondRow)
        result = CompareRows(*firstRow, *secondRow, FieldOfColumn(m_figures, column));
}

void Tframe_vstBase::vstQYDataBaseResize()
{
    FitColumns(vstQYDataBase, BaseDesignWidth, 3);
}

std::vector<TEnterpriseSBInfo> Tframe_vstBase::CheckedRows() const
{
    std::vector<TEnterpriseSBInfo> rows;
    for (int index = 0; index < vstQYDataBase->RootNodeCount(); ++index) {
        const TVirtualNode& node = vstQYDataBase->Node(index);
        if (const auto* row = node.As<TEnterpriseSBInfo>(); row && node.Checked())
            rows.push_back(*row);
    }
    return rows;
}

int Tframe_vstBase::CountChecked()
{
    const int checked = vstQYDataBase->CheckedCount();
    // With nothing ticked the box is cleared whatever AllChecked says, which also covers an empty
    // grid.
    chkAll->setChecked(checked > 0 && AllChecked(vstQYDataBase));
    return checked;
}

void Tframe_vstBase::vstQYDataBaseChecked()
{
    chkAll->setChecked(AllChecked(vstQYDataBase));
    CheckChanged();
}

void Tframe_vstBase::chkAllClick()
{
    vstQYDataBase->SetAllChecked(chkAll->isChecked());
    CheckChanged();
}

void Tframe_vstBase::CheckChanged()
{
    if (OnCheckChanged)
        OnCheckChanged(vstQYDataBase);
}
