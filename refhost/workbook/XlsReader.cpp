#include "refhost/workbook/BiffCells.h"
#include "refhost/workbook/Container.h"
#include "refhost/workbook/Readers.h"

namespace refhost {

Sheet ReadXls(const QByteArray& file)
{
    const QByteArray stream = UnpackWorkbookStream(file);
    const biff::Globals globals(stream);

    SheetBuilder sheet;
    for (const biff::Record& record : globals.Records) {
        biff::Fields fields(record);
        if (record.Type == biff::Id::Format) {
            const int id = fields.Read<quint16>();
            sheet.AddNumberFormat(id, fields.ReadText());
        } else if (record.Type == biff::Id::Xf) {
            fields.Skip(2);
            sheet.AddStyle(fields.Read<quint16>());
        }
    }
    biff::ReadCells(biff::ReadSubstream(stream, globals.SheetOffsets[globals.FirstWorksheet]), globals,
                    [&](const biff::Cell& cell) { sheet.AddCell(cell.Column, cell.Row, cell.Style, cell.Value); });
    return sheet.Take();
}

} // namespace refhost
