#pragma once

#include "platform/Interface.h"

/// One cell. Setting its value keeps its look.
class IExcelCell : public Extends<IInterface>
{
public:
    /// The cell holds the number.
    virtual void SetFloat(double value) = 0;
    /// The cell holds the text, also when it looks like a number.
    virtual void SetText(const QString& text) = 0;
};

/// The cells of a sheet.
class IExcelCells : public Extends<IInterface>
{
public:
    /// Both count from 0.
    virtual Ref<IExcelCell> GetCell(int column, int row) = 0;
};

/// One sheet.
class IExcelSheet : public Extends<IInterface>
{
public:
    /// Its cells.
    virtual Ref<IExcelCells> GetCells() = 0;
    /// Inserts empty rows before that row. The count may be 0.
    virtual void InsertRows(int row, int count) = 0;
    /// Deletes these rows, both included; those below move up.
    virtual void DeleteRows(int first, int last) = 0;
};

/// Opens, edits and saves one workbook at a time.
class IExcelService : public Extends<IInterface>
{
public:
    /// The sheet of the open workbook.
    virtual Ref<IExcelSheet> GetSheet() = 0;
    /// Why the last save failed.
    virtual QString GetLastError() = 0;
    /// Drops the open workbook.
    virtual void Reset() = 0;
    /// True when the workbook is open and can be edited.
    virtual bool OpenFile(const QString& fileName) = 0;
    /// True when written. Replaces a file of that name.
    virtual bool SaveToFile(const QString& fileName) = 0;
};
