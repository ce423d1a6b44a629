#pragma once

#include "batch/f_framevstBase.h"
#include "host/interfaces/f_PLDRMgrIntf.h"

namespace Ui {
class framevstBB;
}

/// A row of the import list. It keeps its item alive, also once the host has let it go.
struct TImportRow : TEnterpriseSBInfo {
    Ref<IPLDRItem> Item;
};

/// The step that generates reports, in two views: the enterprises whose wages can be copied, and imported data.
class Tframe_vstSCBB : public Tframe_vstBase
{
public:
    explicit Tframe_vstSCBB(QWidget* parent);
    ~Tframe_vstSCBB() override;

    void ShowCopyMode();
    void ShowImportMode();

    /// The enterprises that were ticked in the last run come first, and are ticked again.
    void LoadData(TQYStep step) override;
    void LoadImportList();

    TVirtualStringTree* ImportGrid() const;
    /// Copies, in the order shown.
    std::vector<TImportRow> ImportRows(bool checkedOnly) const;

protected:
    void vstQYDataBaseInitNode(TVirtualNode& node) override;
    void vstQYDataBaseCompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column,
                                   int& result) override;

private:
    void ShowView(bool importing);
    void SetUpImportList();
    void vstPLDRInitNode(TVirtualNode& node);
    void vstPLDRGetText(const TVirtualNode& node, int column, QString& text);
    void vstPLDRCompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column, int& result);
    void vstPLDRChecked();
    void chkImportAllClick();

    void btnImportClick();
    void btnDeleteClick();
    void lblDownLoadClick();
    void ImportFile(const QString& fileName);
    void ReloadCopyList();

    std::unique_ptr<Ui::framevstBB> ui;
};
