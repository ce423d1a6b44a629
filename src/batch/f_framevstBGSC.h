#pragma once

#include "batch/f_framevstBase.h"

/// The step that exports or prints the accepted reports.
class Tframe_vstBGSC : public Tframe_vstBase
{
public:
    explicit Tframe_vstBGSC(QWidget* parent);
};
