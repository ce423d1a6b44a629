#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "platform/controls/VirtualStringTree.h"
#include "ui/f_CustomFormEx.h"

namespace Ui {
class FrmCorrectDeclare;
}

/// 申报更正: lists the declarations of a range of months, to correct, revoke or invalidate them.
class TFrmCorrectDeclare : public Tfrm_CustomEx
{
public:
    TFrmCorrectDeclare();
    ~TFrmCorrectDeclare() override;

protected:
    void FormCreate() override;
    void FormShow() override { InitData(); }
    void FormClose(TCloseAction& action) override;
    /// The screen keeps its designed look.
    void ApplySkin() override {}

private:
    /// What the host allows for a declaration.
    struct TOperFlags {
        bool CanModify = false;
        bool CanRevoke = false;
        bool CanInvalid = false;
        bool IsInvaliding = false;

        bool Any() const { return CanModify || CanRevoke || CanInvalid || IsInvaliding; }
    };
    struct TRow {
        Ref<IDeclareInfo> Declaration;
        TOperFlags Flags;
    };
    enum class TOperation { None, Modify, Revoke, Invalid, Invaliding };
    /// A picture of an operation cell; its place is relative to the cell.
    struct TOperationImage {
        TOperation Operation;
        QRect Place;
    };

    // The query
    void InitData();
    bool GetQueryCondition();
    bool IsInQuery(const Ref<IDeclareInfo>& declaration) const;
    void LoadData();
    void RefreshData();
    void btnSearchClick() { RefreshData(); }

    // The grid
    void SetUpGrid();
    void ScaleColumns();
    void PlaceImages(QSize cell);
    std::vector<TOperationImage> ImagesOf(const TVirtualNode* node, int column) const;
    QPixmap PictureOf(TOperation operation) const;
    void VSTInfoListInitNode(TVirtualNode& node);
    void VSTInfoListGetText(const TVirtualNode& node, int column, QString& text);
    void VSTInfoListAfterCellPaint(QPainter& painter, const TVirtualNode& node, int column, const QRect& cell);
    void VSTInfoListMouseMove(QPoint position);

    // The actions. Those with a result give 0 when done, and -1 when refused, cancelled or failed.
    void VSTInfoListClick();
    static int DoModifyAction(const Ref<IDeclareInfo>& declaration);
    void DoRevokeAction(const Ref<IDeclareInfo>& declaration);
    void RevokedAmend(const Ref<IDeclareInfo>& declaration);
    static void RevokeDeclare(const Ref<IDeclareInfo>& declaration);
    static int DoInvalidAction(const Ref<IDeclareInfo>& declaration);

    std::unique_ptr<Ui::FrmCorrectDeclare> ui;

    /// The range of income months; both are empty for no range.
    QString FQSSBYF;
    QString FZZSBYF;
    /// The declarations shown, in row order, and what each allows.
    Ref<IDeclareInfos> FSBList;
    std::vector<TOperFlags> FOperFlags;
    QRect FLeftImageRect;
    QRect FRightImageRect;
    QRect FCenterImageRect;
    /// The picture under the pointer at its last move.
    TOperation FHotOperation = TOperation::None;
};
