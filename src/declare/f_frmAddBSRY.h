#pragma once

#include "ui/f_CustomDlgNew.h"

namespace Ui {
class frmAddBSRY;
}

/// 办税人员信息备案: records the tax-handling staff member with the host, and closes once the host accepts.
class TfrmAddBSRY : public Tfrm_CustomDlgNew
{
public:
    TfrmAddBSRY();
    ~TfrmAddBSRY() override;

protected:
    void FormCreate() override;

private:
    void btnLeftClick();
    bool CheckInput();
    void FocusField(const QString& key);

    std::unique_ptr<Ui::frmAddBSRY> ui;
};
