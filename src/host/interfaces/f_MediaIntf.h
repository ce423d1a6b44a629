#pragma once

#include "platform/Interface.h"

/// The host's handling of media files.
class IMediaService : public Extends<IInterface>
{
public:
    /// 0 when the user chose a feedback file. Otherwise the module stops and shows the message, if there is one.
    virtual int SelectFeedbackFile(QString& fileName, QString& message) = 0;
};
