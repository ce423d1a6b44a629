#pragma once

#include "platform/Interface.h"

/// One field of a query's current row. NULL reads as 0 or as the empty text.
class IDBField : public Extends<IInterface>
{
public:
    /// The value as a number.
    virtual double AsFloat() = 0;
    /// The value as an integer.
    virtual int AsInteger() = 0;
    /// The value as text.
    virtual QString AsString() = 0;
};

/// The fields of a query's current row.
class IDBFields : public Extends<IInterface>
{
public:
    /// Must ignore the case of the name.
    virtual Ref<IDBField> FieldByName(const QString& name) = 0;
};

/// One SQL query.
class IDBQuery : public Extends<IInterface>
{
public:
    /// The number of result rows, right after `Open`.
    virtual int GetRecordCount() = 0;
    /// The current row's fields.
    virtual Ref<IDBFields> GetFields() = 0;
    /// Runs the statement and stands on its first row. False when it failed.
    virtual bool Open(const QString& sql) = 0;
    /// True past the last row.
    virtual bool Eof() = 0;
    /// Goes to the first row.
    virtual void First() = 0;
    /// Goes to the next row.
    virtual void Next() = 0;
    /// Ends the query; also called after a failed `Open`.
    virtual void Close() = 0;
};

/// Runs SQL over the host's tables `kjsdsbgb`, `HDZS_HDXX` and `HDZS_SBDLHD`.
class IDBService : public Extends<IInterface>
{
public:
    /// A new query; the module passes no owner.
    virtual Ref<IDBQuery> CreateQuery(const Ref<IInterface>& owner) = 0;
};
