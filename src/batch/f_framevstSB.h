#pragma once

#include "batch/f_framevstBase.h"
#include "ui/f_GSTavikHint.h"

namespace Ui {
class framevstSB;
}

/// The step that declares. An enterprise that the tax office refused is red, and a click on its name tells why.
class Tframe_vstSB : public Tframe_vstBase
{
public:
    explicit Tframe_vstSB(QWidget* parent);
    ~Tframe_vstSB() override;

    void ShowTaxCounts(const TEnterpriseMgrSB& list);

protected:
    void vstQYDataBaseResize() override;
    void hideEvent(QHideEvent*) override;

private:
    void vstQYDataBasePaintText(const TVirtualNode& node, int column, TTextStyle& style);
    void vstQYDataBaseColumnClick();

    std::unique_ptr<Ui::framevstSB> ui;
    TCustomHint m_balloon;
};
