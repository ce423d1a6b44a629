#pragma once

#include "batch/f_framevstBase.h"

/// The step that fetches feedback.
class Tframe_vstFK : public Tframe_vstBase
{
public:
    explicit Tframe_vstFK(QWidget* parent);

protected:
    void vstQYDataBaseResize() override;
};
