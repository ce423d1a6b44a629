#pragma once

#include "host/interfaces/f_ExcelIntf.h"

#include <memory>

namespace refhost {

class XlsTemplate;

/// Fills the first worksheet of an .xls file. A sheet or a cell that it has handed out keeps its workbook alive.
class ExcelService : public TInterfacedObject<IExcelService>
{
public:
    Ref<IExcelSheet> GetSheet() override;
    QString GetLastError() override { return m_lastError; }
    void Reset() override;
    bool OpenFile(const QString& fileName) override;
    bool SaveToFile(const QString& fileName) override;

private:
    const std::shared_ptr<XlsTemplate>& OpenWorkbook() const;

    std::shared_ptr<XlsTemplate> m_workbook;
    QString m_lastError;
};

} // namespace refhost
