#include "refhost/workbook/Biff.h"

#include "refhost/workbook/Container.h"
#include "refhost/workbook/Readers.h"

#include <optional>

namespace refhost::biff {

namespace {

constexpr quint16 Biff8Version = 0x0600;

enum TextFlag : quint8 { WideCharacters = 0x01, HasPhonetics = 0x04, HasRuns = 0x08 };

// Takes one record, without its CONTINUE records, off the front.
Record TakeRecord(QByteArrayView& bytes)
{
    if (bytes.size() < HeaderSize)
        throw DamagedWorkbook();
    const qsizetype size = HeaderSize + qFromLittleEndian<quint16>(bytes.data() + 2);
    if (size > bytes.size())
        throw DamagedWorkbook();
    const Record record{Id(qFromLittleEndian<quint16>(bytes.data())), bytes.first(size)};
    bytes = bytes.sliced(size);
    return record;
}

// The count in the record is not trusted with an allocation, and some programs write a wrong one.
std::vector<QString> ReadSharedStrings(Fields fields)
{
    fields.Skip(8);
    std::vector<QString> texts;
    while (!fields.AtEnd()) {
        if (texts.size() == SheetBuilder::MaxCells)
            throw TooLargeWorkbook();
        texts.push_back(fields.ReadText());
    }
    return texts;
}

} // namespace

Fields::Fields(const Record& record) : m_rest(record.Bytes)
{
    NextPiece();
}

void Fields::NextPiece()
{
    m_piece = TakeRecord(m_rest).Bytes.sliced(HeaderSize);
}

char Fields::NextByte()
{
    while (m_piece.isEmpty())
        NextPiece();
    const char byte = m_piece.front();
    m_piece = m_piece.sliced(1);
    return byte;
}

void Fields::Skip(qint64 count)
{
    for (; count > m_piece.size(); NextPiece())
        count -= m_piece.size();
    m_piece = m_piece.sliced(count);
}

QString Fields::ReadText()
{
    const int length = Read<quint16>();
    quint8 flags = Read<quint8>();
    const qint64 runs = flags & HasRuns ? Read<quint16>() : 0;
    const qint64 phonetics = flags & HasPhonetics ? Read<quint32>() : 0;

    QString text;
    while (text.size() < length) {
        // Where the characters go on in the next record, that says anew how wide they are.
        if (m_piece.isEmpty())
            flags = Read<quint8>();
        else
            text += QChar(flags & WideCharacters ? Read<quint16>() : quint16(Read<quint8>()));
    }
    Skip(4 * runs + phonetics);
    return text;
}

std::vector<Record> ReadSubstream(QByteArrayView stream, qint64 offset)
{
    if (offset > stream.size())
        throw DamagedWorkbook();
    QByteArrayView rest = stream.sliced(offset);
    std::vector<Record> records{TakeRecord(rest)};
    if (records.front().Type != Id::Bof)
        throw DamagedWorkbook();

    for (int depth = 1; depth > 0;) {
        const Record record = TakeRecord(rest);
        // Zeros are no record: a part of the file has been wiped, and its cells would be missing without a word.
        if (record.Type == Id(0))
            throw DamagedWorkbook();
        if (records.size() > 2 * SheetBuilder::MaxCells)
            throw TooLargeWorkbook();
        if (record.Type == Id::Continue)
            records.back().Bytes = QByteArrayView(records.back().Bytes.begin(), record.Bytes.end());
        else
            records.push_back(record);
        depth += (record.Type == Id::Bof) - (record.Type == Id::Eof);
    }
    return records;
}

Globals::Globals(QByteArrayView stream) : Records(ReadSubstream(stream, 0))
{
    if (Fields(Records.front()).Read<quint16>() != Biff8Version)
        throw DamagedWorkbook();

    std::optional<size_t> firstWorksheet;
    for (const Record& record : Records) {
        Fields fields(record);
        if (record.Type == Id::FilePass) {
            throw EncryptedWorkbook();
        } else if (record.Type == Id::Sst) {
            SharedStrings = ReadSharedStrings(fields);
        } else if (record.Type == Id::BoundSheet) {
            SheetOffsets.push_back(fields.Read<quint32>());
            fields.Skip(1);
            if (const bool isWorksheet = fields.Read<quint8>() == 0; isWorksheet && !firstWorksheet)
                firstWorksheet = SheetOffsets.size() - 1;
        }
    }
    if (!firstWorksheet)
        throw DamagedWorkbook();
    FirstWorksheet = *firstWorksheet;
}

void AppendBytesRecord(QByteArray& stream, Id type, QByteArrayView data)
{
    AppendValues(stream, quint16(type), quint16(data.size()));
    stream.append(data);
}

void AppendSharedStrings(QByteArray& stream, const std::vector<QString>& texts)
{
    QByteArray piece;
    const auto flush = [&] {
        if (!piece.isEmpty())
            AppendBytesRecord(stream, Id::Continue, piece);
        piece.resize(0);
    };
    for (const QString& text : texts) {
        // Only a text that is longer than a whole record is split, and never inside a surrogate pair.
        if (piece.size() + 3 + 2 * text.size() > MaxRecordSize)
            flush();
        AppendValues(piece, quint16(text.size()), quint8(WideCharacters));
        for (const QChar character : text) {
            if (piece.size() + (character.isHighSurrogate() ? 4 : 2) > MaxRecordSize) {
                flush();
                AppendValues(piece, quint8(WideCharacters));
            }
            AppendValues(piece, quint16(character.unicode()));
        }
    }
    flush();
}

} // namespace refhost::biff
