#pragma once

#include "ui/f_TavikCustomDlg.h"
#include "ui/grid/f_VstGridView.h"

#include <QTimer>

namespace Ui {
class FrmShowQueryData;
}

/// Runs a query whose conditions are set, and shows its result until the user closes the dialog.
void ShowQueryData(const QString& caption, const Ref<ITaxItemManager>& query);

/// Shows the rows of a report page by page, and previews or prints them through the host.
class TFrmShowQueryData : public Tfrm_TavikCustomDlg
{
public:
    explicit TFrmShowQueryData(Ref<ITaxItemManager> query);
    ~TFrmShowQueryData() override;

    /// The grid column for one of the host's column descriptions, and its footer.
    static TVSTColumn& AddColumn(TVSTColumns& columns, IColumnInfo& description);
    static void SetColumnFormat(IColumnInfo& description, TVSTColumn& column);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    /// The dialog keeps its designed look.
    void ApplySkin() override {}

private:
    void tmInitSystemTimer();
    void InitSystem();
    /// False when the dialog must close.
    bool OpenQuery(QString& errorText);
    void InitColumns();
    void DoQuery();
    void LoadPageData(bool reset);
    void UpdatePageInfo(bool reset);
    void NextPage() { TurnPage(&IPageInfo::NextPage); }
    void PrevPage() { TurnPage(&IPageInfo::PriorPage); }
    void TurnPage(void (IPageInfo::*move)());
    static void CompareQueryCells(const TVariant& first, const TVariant& second, int& result, const QString& fieldName);
    void DoPreview();
    void DoPrint();
    void PrintPage(bool preview, const QString& title);

    void btnPageNextClick() { NextPage(); }
    void btnPagePrevClick() { PrevPage(); }
    void ToolButton1Click() { DoPreview(); }
    void BtnPrintClick() { DoPrint(); }
    void BtnSaveClick() { SetModalResult(mrCancel); }

    std::unique_ptr<Ui::FrmShowQueryData> ui;
    QTimer tmInitSystem{this};
    Ref<ITaxItemManager> m_query;
    std::unique_ptr<TVSTGridViewer> m_grid;
};
