#include "refhost/shell/Dialogs.h"
#include "refhost/store/Files.h"
#include "tests/support/Replies.h"
#include "tests/support/TestHost.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>

using namespace refhost;

namespace {

TEST(Program, SaysInOneMessageWhyItCannotStart)
{
    const QTemporaryDir folder;
    const QByteArray garbage(5000, 'x');
    WriteWholeFile(folder.filePath("damaged/books.sqlite"), garbage);
    WriteWholeFile(folder.filePath("wrong/settings.ini"), "[system]\nsendInterval=soon\n");
    const std::pair<QStringList, QString> cases[] = {
        {{"--nonsense"}, "nonsense"},
        {{"--open", "payroll"}, "--open"},
        {{"--enterprises", "0"}, "--enterprises"},
        {{"--area", "abc"}, "--area"},
        {{"--data", folder.filePath("damaged/books.sqlite/below")}, "无法写入数据目录"},
        {{"--data", folder.filePath("damaged")}, "已损坏"},
        {{"--data", folder.filePath("wrong")}, "sendInterval"},
        {{"--data", folder.filePath("new"), "--module", folder.filePath("none.so")}, "无法加载模块"},
    };
    for (const auto& [arguments, reason] : cases) {
        QProcess program;
        program.start(QCoreApplication::applicationDirPath() + "/velmora-host", arguments);
        ASSERT_TRUE(program.waitForFinished(120'000));
        EXPECT_EQ(program.exitCode(), 1);
        const QStringList lines = SplitLines(program.readAllStandardError()).filter("velmora-host: ");
        EXPECT_TRUE(lines.size() == 1 && lines[0].contains(reason)) << qPrintable(reason + lines.join('\n'));
    }
    EXPECT_EQ(ReadWholeFile(folder.filePath("damaged/books.sqlite"), 9999), garbage);
    // A start that is refused leaves the data folder as it found it.
    for (const auto& [name, file] : {std::pair{"damaged", "books.sqlite"}, {"wrong", "settings.ini"}}) {
        EXPECT_EQ(QDir(folder.filePath(name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{file});
    }
}

// With a display, the program says the same in a box before it ends.
TEST(Program, ShowsWhyItCannotStartInABox)
{
    const QString message = "数据库“<b>a</b>.sqlite”已损坏或不属于本程序。";
    QString shown;
    const Replies user({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        shown = box->windowTitle() + '|' + box->text() + '|' + QString::number(box->textFormat());
        box->button(QMessageBox::Ok)->click();
    }});
    ShowStartFailure(message);
    EXPECT_EQ(shown, "Velmora 参考宿主程序|" + message + '|' + QString::number(Qt::PlainText));
}

} // namespace
