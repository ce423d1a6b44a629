#pragma once

#include "batch/EnterpriseGrid.h"
#include "batch/f_EnterpriseMgr.h"
#include "platform/Form.h"

class QLabel;

enum TQYStep { QYSTEP_NONE, QYSTEP_BB, QYSTEP_SB, QYSTEP_FK, QYSTEP_BGSC };

/// Shows the list of one step in a grid whose rows the user ticks. Its parent must lie on a form already.
class Tframe_vstBase : public QWidget
{
public:
    /// The plain frame, with the columns of last month's wages. Each step derives its own.
    explicit Tframe_vstBase(QWidget* parent);

    void SetOwnerForm(TForm* form) { OwnerForm = form; }
    void SetManager(TEnterpriseMgr* manager) { Manager = manager; }
    void SetOnCheckChanged(std::function<void(TVirtualStringTree*)> handler) { OnCheckChanged = std::move(handler); }

    /// Reloads the list and shows it.
    virtual void LoadData(TQYStep step);
    void ShowPeriod();

    TVirtualStringTree* Grid() const { return vstQYDataBase; }
    /// Copies, in the order shown, which stay as they are whatever the user does while the host is waited on.
    std::vector<TEnterpriseSBInfo> CheckedRows() const;
    /// Counts the checked rows, and sets the check-all box by them.
    int CountChecked();

protected:
    /// `figures` are the columns after the name, and must outlive the frame.
    Tframe_vstBase(QWidget* parent, std::span<const TEnterpriseColumn> figures) : QWidget(parent), m_figures(figures) {}

    /// Sets the frame up from a definition, which must have the controls that every step has.
    template <class Definition>
    void SetUp(Definition& ui)
    {
        ui.setupUi(this);
        SetUpControls(ui.lblSDYF, ui.vstQYDataBase, ui.chkAll);
    }
    /// `SetUp` for a step that has only a hint above its grid.
    void SetUpWithHint(const QString& hint);

    virtual void vstQYDataBaseInitNode(TVirtualNode& node);
    virtual void vstQYDataBaseCompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column,
                                           int& result);
    virtual void vstQYDataBaseResize();
    void CheckChanged();

    static constexpr int BaseDesignWidth = 791;
    static constexpr int WideDesignWidth = 906;

    TQYStep Mode = QYSTEP_NONE;
    TEnterpriseMgr* Manager = nullptr;
    TForm* OwnerForm = nullptr;
    TVirtualStringTree* vstQYDataBase = nullptr;

private:
    void SetUpControls(QLabel* period, TVirtualStringTree* grid, QCheckBox* checkAll);
    TEnterpriseSBInfo RowOf(const TEnterpriseInfo& info) const;
    QString GetCellText(const TEnterpriseSBInfo& row, int column) const;
    void vstQYDataBaseGetText(const TVirtualNode& node, int column, QString& text);
    void vstQYDataBaseChecked();
    void chkAllClick();

    std::span<const TEnterpriseColumn> m_figures;
    std::function<void(TVirtualStringTree*)> OnCheckChanged;
    QLabel* lblSDYF = nullptr;
    QCheckBox* chkAll = nullptr;
};
