/*
 * Answers the module's lookups of codes and switches. Names come from the shared tables, the
 * switch from the live settings, and the usage codes are constants.
 */
#pragma once

#include "host/interfaces/f_CodeDictIntf.h"
#include "refhost/objects/Records.h"
#include "refhost/store/Settings.h"

#include <QMap>

namespace refhost {

/// Names by code.
const QMap<QString, QString>& DocumentTypeNames();
const QMap<QString, QString>& IncomeItemNames();

class DocumentTypes : public TInterfacedObject<IZZLXCodeDict>
{
public:
    // A code that the table lacks comes back as its own name, so the user sees the code rather
    // than an empty text.
    GbkText GetName(const QString& code) override { return GbkText(DocumentTypeNames().value(code, code)); }
    GbkText GetDefaultCode() override { return GbkText(IdentityCard); }
    GbkText GetDefaultName() override { return GetName(IdentityCard); }
};

class IncomeItems : public TInterfacedObject<ISDXMCodeDict>
{
public:
    GbkText GetName(const QString& code) override { return GbkText(IncomeItemNames().value(code, code)); }
    GbkText GetDefaultCode() override { return GbkText(WagesItem); }
};

// Reads the settings at each call, so a later change to them is seen. They are held by reference
// and must outlive this object.
class SwitchParam : public TInterfacedObject<ISwitchParam>
{
public:
    explicit SwitchParam(const Settings& settings) : m_settings(settings) {}

    QString GetSwitchFlag() override { return m_settings.switchFlag; }
    QString GetSwitchDate() override { return m_settings.switchDate; }

private:
    const Settings& m_settings;
};

// Each code is the same four letters that stand in its method's name.
class UsageCodes : public TInterfacedObject<IRDCJCodeDict>
{
public:
    QString GetPLCLCode() override { return "PLCL"; }
    QString GetPLDCCode() override { return "PLDC"; }
    QString GetPLDYCode() override { return "PLDY"; }
    QString GetWLSBCode() override { return "WLSB"; }
    QString GetWLFKCode() override { return "WLFK"; }
};

} // namespace refhost
