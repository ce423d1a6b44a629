/*
 * Holds the names of document types and income items by code, in tables that are built at the
 * first call and then shared.
 */
#include "refhost/services/Dictionaries.h"

namespace refhost {

const QMap<QString, QString>& DocumentTypeNames()
{
    static const QMap<QString, QString> names{{IdentityCard, "居民身份证"}, {Passport, "外国护照"}};
    return names;
}

const QMap<QString, QString>& IncomeItemNames()
{
    // A local static is initialized once, even with several threads, and the returned reference
    // stays valid until the program ends.
    static const QMap<QString, QString> names{{WagesItem, "正常工资薪金"},
                                              {"0102", "外籍人员工资薪金"},
                                              {SpecialIndustryWagesItem, "特定行业工资薪金"},
                                              {DividendsItem, "利息股息红利所得"},
                                              {ListedDividendsItem, "上市公司股息红利"},
                                              {RestrictedSharesItem, "限售股转让所得"}};
    return names;
}

} // namespace refhost
