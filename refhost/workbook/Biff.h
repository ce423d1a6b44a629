#pragma once

#include <QString>
#include <QtEndian>

#include <vector>

/// BIFF8, the records inside an .xls file. Whatever does not fit the format throws `DamagedWorkbook`.
namespace refhost::biff {

inline constexpr int MaxRows = 65536;
inline constexpr int MaxColumns = 256;
inline constexpr int MaxTextLength = 32767;
inline constexpr qsizetype HeaderSize = 4;
inline constexpr qsizetype MaxRecordSize = 8224;

enum class Id : quint16 {
    Formula = 0x0006,
    Eof = 0x000A,
    FilePass = 0x002F,
    Continue = 0x003C,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RichString = 0x00D6,
    DbCell = 0x00D7,
    Xf = 0x00E0,
    MergedCells = 0x00E5,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Row = 0x0208,
    Index = 0x020B,
    Rk = 0x027E,
    Format = 0x041E,
    Bof = 0x0809,
};

/// A record together with the CONTINUE records that follow it.
struct Record {
    Id Type;
    /// As they lie in the stream, with their headers.
    QByteArrayView Bytes;
};

/// Reads a record's fields in order, across its CONTINUE records.
class Fields
{
public:
    explicit Fields(const Record& record);

    template <class Value>
    Value Read()
    {
        char bytes[sizeof(Value)];
        for (char& byte : bytes)
            byte = NextByte();
        return qFromLittleEndian<Value>(bytes);
    }
    /// A text with a 16-bit length, without its formatting.
    QString ReadText();
    void Skip(qint64 count);
    bool AtEnd() const { return m_piece.isEmpty() && m_rest.isEmpty(); }
    /// What is left before the next CONTINUE record.
    qsizetype Remaining() const { return m_piece.size(); }

private:
    char NextByte();
    void NextPiece();

    QByteArrayView m_piece;
    QByteArrayView m_rest;
};

/// The records from the BOF at that offset to its EOF, those of embedded charts included.
std::vector<Record> ReadSubstream(QByteArrayView stream, qint64 offset);

/// What all sheets of a workbook share. The records point into the stream.
struct Globals {
    explicit Globals(QByteArrayView stream);

    std::vector<Record> Records;
    std::vector<QString> SharedStrings;
    /// Where each sheet begins, and which of them is the first worksheet.
    std::vector<quint32> SheetOffsets;
    size_t FirstWorksheet = 0;
};

template <class... Values>
void AppendValues(QByteArray& stream, Values... values)
{
    char bytes[(sizeof(Values) + ...)];
    char* next = bytes;
    ((qToLittleEndian(values, next), next += sizeof(values)), ...);
    stream.append(bytes, sizeof(bytes));
}

/// A record whose fields are these values, each as wide as its type.
template <class... Values>
void AppendRecord(QByteArray& stream, Id type, Values... values)
{
    AppendValues(stream, quint16(type), quint16((sizeof(Values) + ...)), values...);
}

void AppendBytesRecord(QByteArray& stream, Id type, QByteArrayView data);

/// The CONTINUE records that add these texts to a table of shared strings.
void AppendSharedStrings(QByteArray& stream, const std::vector<QString>& texts);

} // namespace refhost::biff
