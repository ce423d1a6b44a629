/*
 * Implements small services that a hosted module calls: a log, object creation, helpers for dates,
 * months, numbers and money, report printing, menu commands and stored user settings. They work
 * independently of each other. Printing and menu commands report failure by returning false, with
 * any explanation in an output text, whereas opening the log and reading a date throw. User
 * settings are loaded once and then answered from memory, with changes written to the database
 * first.
 */
#include "refhost/services/CommonServices.h"

#include "refhost/objects/Objects.h"
#include "refhost/print/ReportTemplate.h"
#include "refhost/store/Files.h"
#include "refhost/store/StartFiles.h"
#include "refhost/store/SystemReason.h"

#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

namespace refhost {

namespace {

// An unknown name gets index -1, which GetServiceClass turns into 0; the known one gets index 0
// and class 1.
class ServiceRegistry : public TInterfacedObject<IServiceRegistry>
{
public:
    int GetServiceClass(int index) override { return index + 1; }
    int IndexOfService(const QString& name) override { return name == "Velmora" ? 0 : -1; }
};

// Numbers by their value and before anything else, which goes by its text.
int CompareAsNumbers(const QString& first, const QString& second)
{
    bool firstIsNumber = false;
    bool secondIsNumber = false;
    const double firstValue = first.toDouble(&firstIsNumber);
    const double secondValue = second.toDouble(&secondIsNumber);
    // Gives -1, 0 or 1 without subtracting the values, whose difference would lose fractions as an
    // int. So 9 comes before 10.
    if (firstIsNumber && secondIsNumber)
        return (firstValue > secondValue) - (firstValue < secondValue);
    // With 12 against A1 this is 0 - 1, so the number comes first.
    return firstIsNumber != secondIsNumber ? secondIsNumber - firstIsNumber : CompareText(first, second);
}

} // namespace

std::unique_ptr<QFile> LogFile::Open(const QString& path, bool make)
{
    // An empty result means that nothing is there, which is no error unless the log is to be made.
    if (!make && FollowToFile("写入", "日志文件", path).isEmpty())
        return nullptr;
    // Appending at the level of the system puts each write at the current end, even if another
    // process has added to the file.
    const int handle = OpenAsPlainFile("写入", "日志文件", path, O_WRONLY | O_APPEND | (make ? O_CREAT : 0));
    if (handle < 0)
        throw CannotUse("写入", "日志文件", path, SystemReason(ENOENT)); // gone since it was followed
    auto file = std::make_unique<QFile>(path);
    // The QFile takes over the handle and closes it. Unbuffered, each line reaches the system at
    // once and is not lost if the program crashes.
    file->open(handle, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFile::AutoCloseHandle);
    return file;
}

// Opens the path only when no file was passed in. The settings are kept by reference, so they must
// outlive the log, and a changed trace switch takes effect at once.
LogFile::LogFile(const Settings& settings, const QString& path, std::unique_ptr<QFile> opened)
    : m_settings(settings), m_file(opened ? std::move(opened) : Open(path, true))
{
}

void LogFile::Write(const char* kind, const QString& text)
{
    // Read once, so that date and time belong together even at midnight.
    const TDateTime now = Now();
    m_file->write(
        Format("%s %s %s\n", QDateTime(DateOf(now), TimeOf(now)).toString(Qt::ISODateWithMs), kind, text).toUtf8());
}

// Any other number gives null.
Ref<IInterface> ObjectMaker::CreateObject(int number)
{
    return number == OBJECT_SERVICE_REGISTRY ? Make<ServiceRegistry>() : nullptr;
}

Ref<IReportParams> ObjectMaker::NewReportParams()
{
    return Make<ReportParams>();
}

// Reads the short format of the default locale, so the accepted order of day and month depends on
// it.
TDateTime BaseFuncs::TextToDate(const QString& text)
{
    const QDate date = QLocale().toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        throw Exception(Format("“%s”不是有效的日期。", text));
    return ToDateTime(date);
}

// An answer has one "name=value" on each line.
QString BaseFuncs::ExtractValue(const QString& answer, const QString& name)
{
    for (const QString& line : SplitLines(answer)) {
        // The equals sign is part of the match, so Code does not find CodeName=1. The first match
        // wins, and a value may itself contain equals signs. A missing name and an empty value
        // both give an empty text.
        if (line.startsWith(name + '='))
            return line.sliced(name.size() + 1);
    }
    return {};
}

QString BaseFuncs::FormatSDYF(const QString& month, const QString& format)
{
    return FirstDayOf(month).toString(format);
}

// A text that does not fit the format makes an invalid date, which prints as an empty text.
QString BaseFuncs::DecodeSDYF(const QString& text)
{
    return QDate::fromString(text, SDYF_FORMAT).toString("yyyyMM");
}

int BaseFuncs::CompareGH(const QString& first, const QString& second)
{
    return CompareAsNumbers(first, second);
}

// Without the percent signs the rates compare by value: 3% comes before 20%.
int BaseFuncs::CompareSL(const QString& first, const QString& second)
{
    return CompareAsNumbers(QString(first).remove('%'), QString(second).remove('%'));
}

QString BaseFuncs::FormatMoney(double yuan, int decimals)
{
    QString text = Money::FromDouble(yuan).ToString(decimals);
    const qsizetype firstDigit = text.startsWith('-') ? 1 : 0;
    // Works from the right, so an inserted comma does not shift the places still to come. In
    // -1234567.80 the point is at 8, and commas go in at 5 and 2: -1,234,567.80. The bound keeps
    // one from following the sign, so -123.00 stays as it is.
    for (qsizetype at = (text.contains('.') ? text.indexOf('.') : text.size()) - 3; at > firstDigit; at -= 3)
        text.insert(at, ',');
    return text;
}

Ref<IMemDataSet> BaseFuncs::NewMemDataSet()
{
    return Make<MemDataSet>();
}

bool BaseFuncs::IsFileInUse(const GbkText& path)
{
    return IsOpenElsewhere(path.ToString());
}

// The try covers the whole body, so a template that cannot be filled reaches the caller as error
// text, like a failed print.
bool PlatformManager::PrintReport(const QString& templateFile, const QString& configFile, const QString& printerSetFile,
                                  bool preview, bool showSettings, HWND owner, const Ref<IMemDataSet>& data,
                                  const Ref<IReportParams>& params, int, int, int, int, int copies, QString& errorText,
                                  int, int)
try {
    PrintJob job = FillTemplate({templateFile, configFile, printerSetFile}, ObjectOf<MemDataSet>(data),
                                ObjectOf<ReportParams>(params));
    job.Preview = preview;
    job.ShowSettings = showSettings;
    job.Owner = WidgetOfWindow(owner);
    job.Copies = copies;
    const ReportPrinter::Outcome outcome = m_host.printer.Print(job);
    // Said once, and not again for each of the hundreds that may follow.
    errorText = outcome == ReportPrinter::Outcome::Cancelled ? "已取消打印，所选企业均未打印。" : "";
    // Only Done counts as success; of the other outcomes, only Cancelled comes with a text.
    return outcome == ReportPrinter::Outcome::Done;
} catch (...) {
    errorText = CurrentExceptionMessage();
    return false;
}

// Every function but the module's own screens is known by its name alone.
bool PlatformManager::ExecuteMenu(QWidget*, const QString& menuId, QString& answer)
{
    const ScreenEntry* screen = FindScreen(menuId);
    if (screen && m_host.OpenScreen(*screen))
        return true;
    // Written as a name=value line, the form that ExtractValue reads. On success the answer is
    // left untouched.
    answer =
        "ExecuteMsg=" + (screen ? Format("无法打开%s。", screen->title)
                                : Format("参考宿主程序没有%s功能。", menuId.isEmpty() ? "该" : "“" + menuId + "”"));
    return false;
}

UserConfig::UserConfig(Database& database) : m_database(database)
{
    // Loads every setting once; later reads need no query.
    m_database.Each("SELECT section, name, value FROM user_settings", {}, [this](const QSqlQuery& row) {
        m_sections[row.value(0).toString()][row.value(1).toString()] = row.value(2).toString();
    });
}

TDateTime UserConfig::GetLastSendTime()
{
    return ReadValue("Declare", "LastSendTime", FloatToStr(NEVER_SENT)).toDouble();
}

void UserConfig::SetLastSendTime(TDateTime time)
{
    // The shortest text that reads back as exactly the same double, so the time survives storing
    // unchanged.
    WriteValue("Declare", "LastSendTime", QString::number(time, 'g', QLocale::FloatingPointShortest));
}

QString UserConfig::ReadValue(const QString& section, const QString& key, const QString& fallback)
{
    // Asking for an unknown section adds an empty one in memory but nothing to the database.
    return m_sections[section].value(key, fallback);
}

void UserConfig::WriteValue(const QString& section, const QString& key, const QString& value)
{
    QHash<QString, QString>& values = m_sections[section];
    if (const auto stored = values.constFind(key); stored != values.cend() && *stored == value)
        return;
    // The database comes first: if this throws, memory still holds the old value, and a repeated
    // call is not skipped as unchanged.
    m_database.Run("REPLACE INTO user_settings VALUES (?, ?, ?)", {section, key, value});
    values[key] = value;
}

} // namespace refhost
