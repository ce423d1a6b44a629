/*
 * Turns a worksheet into the enterprises that can be imported and a list of what is wrong with the
 * rest. ReadImportSheet finds the row of column heads, has CheckHeads test it, and then reads each
 * later row through a Fields object, which looks cells up by head and throws a message for a bad
 * one. AddRow adds a good row to its enterprise. Errors in a row are caught and collected, so one
 * pass reports them all, and a single wrong row keeps back its whole enterprise; errors in the
 * heads end the reading.
 */
#include "refhost/services/ImportSheet.h"

#include "refhost/services/Dictionaries.h"

#include <QRegularExpression>

#include <cmath>

namespace refhost {

namespace {

// The caption has to match the head in the sheet exactly, once asterisks and outer spaces are gone
// from the latter. A required column must exist and be filled in on each row that is not blank; an
// optional one may be absent.
struct Column {
    const char* caption;
    bool required;
};
constexpr Column AgentCode{"扣缴义务人编码", true};
constexpr Column Name{"姓名", true};
constexpr Column DocumentType{"证件类型", false};
constexpr Column DocumentNumber{"证件号码", true};
constexpr Column Income{"收入额", true};
constexpr Column Exempt{"免税所得", false};
constexpr Column Tax{"税额", true};
constexpr Column Remark{"备注", false};

constexpr int MaxTextLength = 100;
// Of an amount and of an enterprise's total, in yuan: up to here the store's doubles hold every fen.
constexpr double AmountLimit = 1e11;
// Only shown in the report. The tax is the file's own.
constexpr Money DividendsRate = Money::FromScaled(Money::Scale / 5);

using Heads = QMultiHash<QString, int>;

// Keeps duplicates, so that CheckHeads can count them. A head such as "*姓名 " is found as "姓名".
Heads HeadsOf(const SheetRow& row)
{
    Heads heads;
    for (const auto& [column, value] : row) {
        if (const QString* text = std::get_if<QString>(&value))
            heads.insert(text->left(MaxTextLength).remove('*').trimmed(), column);
    }
    return heads;
}

// An empty set of heads fails here too, for lack of the first required column. ReadImportSheet
// relies on that when it has found no head row.
void CheckHeads(const Heads& heads)
{
    for (const Column& column : {AgentCode, Name, DocumentType, DocumentNumber, Income, Exempt, Tax, Remark}) {
        const qsizetype count = heads.count(column.caption);
        if (count > 1)
            throw Exception(Format("第一个工作表中有多个“%s”列。", column.caption));
        if (count == 0 && column.required)
            throw Exception(Format("第一个工作表中没有“%s”列，请按下载的模板填写。", column.caption));
    }
}

/// The cells of one row by their heads. A wrong one throws what is wrong with it.
class Fields
{
public:
    // Keeps references, so the heads and the row must outlive the object.
    Fields(const Heads& heads, const SheetRow& row) : m_heads(heads), m_row(row) {}

    bool Has(const Column& column) const { return Find(column) != nullptr; }
    bool IsBlank() const { return std::ranges::all_of(m_row, IsBlankCell, &SheetRow::value_type::second); }

    QString Text(const Column& column) const
    {
        const CellValue* value = Value(column);
        if (!value)
            return {};
        if (const double* number = std::get_if<double>(value)) {
            // A double cannot hold every number of 18 digits, so a document number stored this way
            // may already differ from what was typed. It is refused, not passed on.
            if (std::abs(*number) >= ExactDigitsLimit)
                throw Wrong(column, "被存成了数字，末几位已经丢失，请按文本重新填写");
            return FloatToStr(*number);
        }
        const QString text = std::get<QString>(*value).simplified();
        if (text.size() > MaxTextLength)
            throw Wrong(column, "过长");
        return text;
    }

    /// Rounded to the fen, as the template shows it.
    Money Amount(const Column& column) const
    {
        // Takes "1234.5" and "1,234.5" but not "12,34". The minus sign is let through so that a
        // negative amount gets its own message below.
        static const QRegularExpression decimal(R"(^-?(\d+|\d{1,3}(,\d{3})+)(\.\d+)?$)");
        const CellValue* value = Value(column);
        if (!value)
            return {};
        const double* number = std::get_if<double>(value);
        QString text = number ? QString() : Text(column);
        if (!number && !decimal.match(text).hasMatch())
            throw Wrong(column, Format("“%s”不是数字", text));
        const double yuan = number ? *number : text.remove(',').toDouble();
        if (yuan < 0 || yuan >= AmountLimit)
            throw Wrong(column, yuan < 0 ? "不能小于0" : "过大");
        // By way of the 15 digits that a spreadsheet keeps, since the double nearest to 1.005 lies below it.
        return Money::FromScaled(std::llround(FloatToStr(yuan * 100).toDouble()) * (Money::Scale / 100));
    }

    static Exception Wrong(const Column& column, const QString& how) { return Exception(column.caption + how + "。"); }

private:
    // Only text can be blank. A number 0 or an error value counts as filled in, so neither passes
    // for a missing cell.
    static bool IsBlankCell(const CellValue& value)
    {
        const QString* text = std::get_if<QString>(&value);
        return text && QStringView(*text).trimmed().isEmpty();
    }

    const CellValue* Find(const Column& column) const
    {
        // For a head that the sheet lacks the column is -1, so a missing optional column reads
        // like an empty cell.
        const auto cell = m_row.find(m_heads.value(column.caption, -1));
        return cell == m_row.end() || IsBlankCell(cell->second) ? nullptr : &cell->second;
    }

    // Null means a blank optional cell. Missing required cells and error values throw here, which
    // leaves Text and Amount with numbers and text to deal with.
    const CellValue* Value(const Column& column) const
    {
        const CellValue* value = Find(column);
        if (!value && column.required)
            throw Wrong(column, "未填写");
        if (value && std::holds_alternative<CellError>(*value))
            throw Wrong(column, "是错误值，或是没有计算结果的公式");
        return value;
    }

    const Heads& m_heads;
    const SheetRow& m_row;
};

QString DocumentTypeOf(const Fields& fields)
{
    const QString text = fields.Text(DocumentType);
    // An empty type means an identity card. Other text is looked up as a name; if it is none, it
    // is taken for a code itself, and the next check refuses it unless it is a known one.
    const QString code = text.isEmpty() ? IdentityCard : DocumentTypeNames().key(text, text);
    if (!DocumentTypeNames().contains(code))
        throw Fields::Wrong(DocumentType, Format("“%s”无法识别", text));
    return code;
}

// All checks come before the enterprise is changed, so a row that throws adds nothing to its
// totals.
void AddRow(ImportedEnterprise& enterprise, const Fields& fields, const QString& month)
{
    IncomeRow row{{DocumentTypeOf(fields), fields.Text(DocumentNumber), fields.Text(Name)}, month, DividendsItem};
    row.remark = fields.Text(Remark);
    auto& amounts = row.amounts;
    amounts[SRE] = fields.Amount(Income);
    amounts[MSSD] = fields.Amount(Exempt);
    amounts[YNSSDE] = amounts[SRE] - amounts[MSSD];
    amounts[SL] = DividendsRate;
    amounts[YNSE] = amounts[SJYNSE] = fields.Amount(Tax);
    // With income 100 and exempt 30, a tax of 71 is refused and 70 passes. Since the tax is not
    // negative, this also refuses an exempt amount above the income: 100 less 120 gives -20, and
    // even a tax of 0 is more.
    if (amounts[YNSE] > amounts[YNSSDE])
        throw Exception("税额与免税所得之和大于收入额。");
    if ((enterprise.income + amounts[SRE]).ToDouble() >= AmountLimit)
        throw Exception("该企业的收入额合计过大。");

    enterprise.income += amounts[SRE];
    enterprise.tax += amounts[SJYNSE];
    enterprise.rows.push_back(std::move(row));
}

} // namespace

ImportedSheet ReadImportSheet(const Sheet& sheet, const std::vector<AgentRecord>& agents, const QString& month)
{
    // Rows above the heads, such as a title, are passed over. The first row with the agent code's
    // caption counts as the head row.
    const auto headRow = std::ranges::find_if(
        sheet, [](const Sheet::value_type& row) { return HeadsOf(row.second).contains(AgentCode.caption); });
    // When no head row was found, CheckHeads throws, so std::next below is not reached with the
    // end iterator.
    const Heads heads = headRow == sheet.end() ? Heads() : HeadsOf(headRow->second);
    CheckHeads(heads);

    struct Entry {
        ImportedEnterprise enterprise;
        bool listed = false;
        bool wrong = false;
    };
    // Pointers to the entries are kept below. A map leaves its elements where they are, and it
    // gets no new ones after this loop.
    std::map<QString, Entry> entryOfCode;
    for (const AgentRecord& agent : agents)
        entryOfCode[agent.code].enterprise.agent = agent;

    ImportedSheet result;
    std::vector<Entry*> entries;
    Entry* entry = nullptr;
    for (auto row = std::next(headRow); row != sheet.end(); ++row) {
        const Fields fields(heads, row->second);
        // A blank row leaves the current entry alone, so a row without a code after it still
        // counts against the enterprise above.
        if (fields.IsBlank())
            continue;
        // A row without a code may be meant as "the same as above", so it spoils the enterprise of the row before.
        if (fields.Has(AgentCode))
            entry = nullptr;
        try {
            const QString code = fields.Text(AgentCode);
            const auto found = entryOfCode.find(code);
            if (found == entryOfCode.end())
                throw Exception(Format("没有编码为“%s”的企业。", code));
            // Set before AddRow can throw, so that the handler marks the right enterprise. With an
            // unknown code it stays null and no enterprise is marked.
            entry = &found->second;
            // Each enterprise is listed once, at its first row, though its rows may lie apart in
            // the sheet.
            if (!std::exchange(entry->listed, true))
                entries.push_back(entry);
            AddRow(entry->enterprise, fields, month);
        } catch (const Exception&) {
            // Row keys count from 0 and the user's rows from 1, so key 4 is reported as row 5.
            result.problems += Format("第%d行：%s", row->first + 1, CurrentExceptionMessage());
            if (entry)
                entry->wrong = true;
        }
    }

    for (Entry* each : entries) {
        if (each->wrong)
            result.problems += Format("%s有错误的行，该企业的数据均未导入。", each->enterprise.agent.name);
        else
            result.enterprises.push_back(std::move(each->enterprise));
    }
    return result;
}

} // namespace refhost
