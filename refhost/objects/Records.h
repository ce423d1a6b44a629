#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "host/interfaces/f_KjywrIntf.h"

#include <array>

// The host's data as plain values. The store reads and writes them; the objects beside this file show them to the
// module.
namespace refhost {

inline constexpr char WagesItem[] = "0101";
inline constexpr char SpecialIndustryWagesItem[] = "0103";
inline constexpr char DividendsItem[] = "0700";
inline constexpr char ListedDividendsItem[] = "0701";
inline constexpr char RestrictedSharesItem[] = "0902";
inline constexpr char IdentityCard[] = "201";
inline constexpr char Passport[] = "208";

/// The state of a declaration that the tax office has refused.
inline constexpr int SBSTATE_REFUSED = 6;

/// The first day of a six-digit month; invalid for any other text.
QDate FirstDayOf(const QString& month);
QDate LastDayOf(const QString& month);
QString AddMonths(const QString& month, int count);
QString ReportName(const QString& reportCode);

struct AgentRecord {
    int id = 0;
    QString code;
    QString name;
    bool specialIndustry = false;
    int channel = SBMODE_NETWORK;
    /// Empty unless it declares by department.
    QString deptCode;
    QString deptName;
};

struct TaxpayerRecord {
    QString documentType = IdentityCard;
    QString documentNumber;
    QString name;
    QString otherName;
    /// Only an employee has one, and must then have wages in every month in which the others have.
    QString staffNumber;
};

struct StaffRecord {
    QString name;
    QString mobile;
    QString landline;
    QString post;
    QString address;
    bool handlesTax = false;
};

/// The amounts of an income row, named as the module's fields and the store's columns are.
enum Amount {
    SRE,
    MSSD,
    YLBX,
    YLOBX,
    SYBX,
    ZFGJJ,
    CCYZ,
    YXKCSY,
    QTMSSD,
    MSXMHJ,
    FYKCBZ,
    ZYKCDJZE,
    YNSSDE,
    SL,
    SSKCS,
    YNSE,
    JMSE,
    YJSE,
    SJYNSE,
    AmountCount
};
inline constexpr const char* AmountNames[AmountCount] = {
    "SRE",    "MSSD",     "YLBX",   "YLOBX", "SYBX",  "ZFGJJ", "CCYZ", "YXKCSY", "QTMSSD", "MSXMHJ",
    "FYKCBZ", "ZYKCDJZE", "YNSSDE", "SL",    "SSKCS", "YNSE",  "JMSE", "YJSE",   "SJYNSE"};

/// One taxpayer's income of one item in one month.
struct IncomeRow {
    TaxpayerRecord taxpayer;
    QString month;
    QString incomeItem;
    std::array<Money, AmountCount> amounts{};
    QString remark;
};

struct DeclarationKey {
    int agentId = 0;
    QString month;
    QString reportCode = REPORT_SB0603;

    friend bool operator==(const DeclarationKey&, const DeclarationKey&) = default;
};

struct DeclarationRecord {
    DeclarationKey key;
    int type = SBTYPE_NORMAL;
    int state = SBSTATE_NOT_SENT;
    int feedbackResult = 0;
    QString feedbackMessage;
    int sendMode = 0;
    TDateTime lastSendTime = NEVER_SENT;
    /// Numbers the send, so that a feedback file is known for the send that it answers.
    int serial = 0;
    bool needsBuild = false;
    bool invalidating = false;
    QString deptCode;
    Money income;
    Money payable;
    Money paid;
    int taxpayers = 0;
    int personTimes = 0;
    /// Those of its income rows; read with the record, never saved.
    QStringList incomeItems;

    // What its state allows. The services ask these, and the store asks again before it acts.
    bool IsUnsent() const { return state == SBSTATE_NOT_SENT || state == SBSTATE_REFUSED; }
    bool IsAccepted() const { return feedbackResult == FKRESULT_SUCCESS; }
    bool CanSend() const { return IsUnsent() && !needsBuild; }
    bool CanFetchFeedback() const
    {
        return state == SBSTATE_NO_FEEDBACK || state == SBSTATE_DECLARED_UNPAID || invalidating;
    }
    bool AwaitsNetworkFeedback() const { return state == SBSTATE_NO_FEEDBACK && sendMode != SENDMODE_MEDIA; }
    bool CanRevokeMedia() const { return state == SBSTATE_NO_FEEDBACK && sendMode == SENDMODE_MEDIA; }
    bool CanCorrect() const { return IsAccepted() && !invalidating && type != SBTYPE_SUPPLEMENT; }
    bool CanRevokeCorrection() const { return IsUnsent() && type == SBTYPE_CORRECTION; }
    bool CanChangeData() const { return IsUnsent() && type != SBTYPE_CORRECTION; }
    bool CanInvalidate() const { return IsAccepted() && !invalidating && paid == Money(); }

    QString StateText() const;
    /// Such as "2026年11月扣缴所得税报告表".
    QString Title() const;
};

} // namespace refhost
