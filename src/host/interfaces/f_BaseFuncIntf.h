#pragma once

#include "host/interfaces/f_PrintIntf.h"
#include "platform/DateTime.h"

/// How months are shown. Between module and host an income month (SDYF) is six digits, such as "202611".
inline constexpr char SDYF_FORMAT[] = "yyyy年MM月";

/// The host's utility functions.
class IBaseFuncs : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{D5316A9B-D4F8-4416-9E58-8C82FBBF2141}"};

    /// Reads what `DateToStr` writes.
    virtual TDateTime TextToDate(const QString& text) = 0;
    /// One item of an answer of `IPlatformManager::ExecuteMenu`.
    virtual QString ExtractValue(const QString& answer, const QString& name) = 0;
    /// An income month as it is shown.
    virtual QString FormatSDYF(const QString& month, const QString& format) = 0;
    /// The income month of a text that `FormatSDYF` made.
    virtual QString DecodeSDYF(const QString& text) = 0;
    /// The order of two staff numbers: below 0, 0 or above 0.
    virtual int CompareGH(const QString& first, const QString& second) = 0;
    /// The order of two tax rates as a query shows them.
    virtual int CompareSL(const QString& first, const QString& second) = 0;
    /// The first day of the month's tax period.
    virtual TDateTime GetSDYFStartDate(const QString& month) = 0;
    /// Its last day.
    virtual TDateTime GetSDYFEndDate(const QString& month) = 0;
    /// The month before.
    virtual QString GetPriorSDYF(const QString& month) = 0;
    /// An amount as it is shown.
    virtual QString FormatMoney(double yuan, int decimals) = 0;
    /// A new table without fields.
    virtual Ref<IMemDataSet> NewMemDataSet() = 0;
    /// True when another program holds the file open.
    virtual bool IsFileInUse(const GbkText& path) = 0;
};
