#pragma once

#include "platform/Interface.h"
#include "platform/Text.h"

#include <cstdint>
#include <functional>

enum TFieldType : std::uint8_t { FIELDTYPE_TEXT = 1, FIELDTYPE_FLOAT = 6 };

/// Turns a field's value into the text to print.
using TGetTextProc = std::function<QString(const QString& value)>;

/// A table in memory, which the module fills and `IPlatformManager::PrintReport` reads.
class IMemDataSet : public Extends<IInterface>
{
public:
    /// Sets a field of the current record.
    virtual void SetString(const QString& field, const QString& value) = 0;
    /// The same for a number.
    virtual void SetFloat(const QString& field, double value) = 0;
    /// The handler may be called, and kept, only until the print that uses the table has returned.
    virtual void SetGetTextProc(const QString& field, TGetTextProc handler) = 0;
    /// Only before `Open`. The size counts characters and is 0 for a number; `flags` is always 0.
    virtual void AddField(const QString& name, TFieldType type, int size, int flags) = 0;
    /// Starts a new record at the end.
    virtual void Append() = 0;
    /// Stores the current record.
    virtual void Post() = 0;
    /// True when the table now takes records.
    virtual bool Open() = 0;
};

/// The named parameters of a printed report.
class IReportParams : public Extends<IInterface>
{
public:
    /// Sets one parameter.
    virtual void SetParam(const GbkText& name, const GbkText& value) = 0;
};
