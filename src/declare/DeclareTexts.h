#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"

// The texts that the declaration and correction screens show of a declaration. An unknown value gives none.

QString GetReportName(const Ref<IDeclareInfo>& declaration);
QString GetStateText(const Ref<IDeclareInfo>& declaration, const QString& region);
QString DeclarationTypeText(int type);
QString AmountText(Money amount);
/// Empty for a declaration that was never sent.
QString SendTimeText(TDateTime time);

/// True for the two reports that merge mode folds into the withholding report.
bool IsFoldableReport(const Ref<IDeclareInfo>& declaration);
