#include "refhost/store/TaxOffice.h"

#include "refhost/store/MediaFile.h"

namespace refhost {

Verdict Judge(const Submission& submission)
{
    QStringList reasons;
    for (const TaxpayerRecord& taxpayer : submission.taxpayers) {
        if (taxpayer.documentNumber.startsWith("VOID"))
            reasons += Format("纳税人[%s]的证照号码[%s]已注销", taxpayer.name, taxpayer.documentNumber);
    }
    const QString message = reasons.isEmpty() ? Format("模拟税局：申报成功,应缴税额%s元", submission.payable.ToString())
                                              : "模拟税局：申报失败," + reasons.join(',');
    return {submission.month, submission.reportCode, submission.serial, reasons.isEmpty(), message};
}

void AnswerMediaFile(const QString& declarationFile, const QString& feedbackFile)
{
    const MediaDeclaration declaration = ReadMediaDeclaration(declarationFile);
    MediaFeedback feedback{declaration.sender, declaration.send};
    for (const Submission& submission : declaration.submissions)
        feedback.verdicts.push_back(Judge(submission));
    WriteMediaFile(feedbackFile, feedback);
}

} // namespace refhost
