#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"

/// Why the switch-month rule or the department rule forbids correcting the declaration; empty when neither does.
QString CorrectionRefusal(const Ref<IDeclareInfo>& declaration);

/// True when it holds normal wages and nothing else, which is all that the simple fill mode can correct.
bool HoldsOnlyNormalWages(const Ref<IDeclareInfo>& declaration);
