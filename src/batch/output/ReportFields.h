#pragma once

#include "host/interfaces/f_CodeDictIntf.h"
#include "host/interfaces/f_KJSBItemIntf.h"
#include "host/interfaces/f_KjywrIntf.h"

#include <array>

// What the exported and the printed withholding report have in common.

/// The one region whose report has the two lines on the fiscal unified payroll.
inline constexpr char REGION_FISCAL_PAYROLL[] = "45";

enum class TReportMedium { Workbook, Print };

/// One detail row, with what it takes to show it.
struct TReportRow {
    TReportMedium Medium;
    Ref<IZZLXCodeDict> CertificateTypes;
    Ref<ISDXMCodeDict> IncomeItems;
    int Index = 0;
    Ref<ITaxItemKJSB> Item;

    explicit TReportRow(TReportMedium medium);
    void MoveTo(const Ref<ITaxItems>& list, int index);
};

/// A column of the report: a text or an amount.
struct TReportField {
    /// The name and the size of the print table's field.
    const char* Name;
    int Size = 0;
    QString (*Text)(const TReportRow&) = nullptr;
    Money (*Amount)(ITaxItemKJSB&) = nullptr;
    /// True when the totals row shows `Amount` of the totals item.
    bool HasTotal = false;
    /// Stores the total there; null when it follows from other totals.
    void (*SetTotal)(ITaxItemKJSB&, Money) = nullptr;
};

extern const std::array<TReportField, 27> REPORT_FIELDS;

QString CertificateTypeText(const Ref<IZZLXCodeDict>& types, const QString& code);
QString LongDateText(TDateTime date);
QString TaxPeriodText(const QString& month);
QString IndustryText(const Ref<IKjywrInfo>& agent);
