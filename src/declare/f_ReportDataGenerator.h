#pragma once

#include "host/interfaces/f_DeclareFeedbackIntf.h"

/// Has the host generate the declaration data of the current income month, report by report.
class TTaxReportDataGenerator
{
public:
    TTaxReportDataGenerator();

    /// Collects the declarations to generate. False only after a logged failure.
    bool LoadData();
    /// Generates them and shows how each went. False only after a logged failure of the run itself.
    bool BuildTaxData();

private:
    static bool GenerateItem(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress);
    static bool DoGenerateReportData(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress);
    static bool DoBIMSGenerateReportData(const Ref<IDeclareInfo>& merged, const Ref<IProgressView>& progress);
    static int GenerateReportCode(const Ref<IDeclareInfo>& merged, const QString& reportCode,
                                  const Ref<IProgressView>& progress);
    static void RecordFailure(const Ref<IDeclareInfo>& declaration, const Ref<IItems>& nsrList = {},
                              const Ref<IItems>& errorList = {});
    static QString BuildResultText(const Ref<IDeclareInfo>& declaration, const Ref<IItems>& nsrList,
                                   const Ref<IItems>& errorList);

    /// Still to generate; after the run, those that failed.
    Ref<IDeclareInfos> List;
};
