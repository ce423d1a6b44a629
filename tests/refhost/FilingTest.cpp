/*
 * Follows declarations through the books from generation to sending, feedback, correction and
 * revocation, and checks which feedback files a store accepts. A media send writes a declaration
 * file and a feedback file with the same sender, send UUID and serials, and an import is judged by
 * these and by what the store kept of its sends. The helpers set the scene: ChangeFeedback
 * rewrites and reseals a file, StoreCopy turns the store back in time, and FolderCopy runs second
 * books beside the first. Each test builds its own TestHost, in whose sample data the next serial
 * is 8.
 */
#include "refhost/services/DeclarationServices.h"
#include "refhost/store/Files.h"
#include "tests/support/TestHost.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace refhost;

namespace {

// Ready to be sent as the sample data stands: the tests pass it to SendByMedia without generating
// it first.
const DeclarationKey Generated{LargeAgent, WorkingMonth};

// Gives one line for each row in the order received, so a comparison also notices a changed order.
// Amounts are not part of it.
QStringList IncomeItemsOf(const std::vector<IncomeRow>& rows)
{
    QStringList items;
    for (const IncomeRow& row : rows)
        items += row.incomeItem + ' ' + row.taxpayer.documentNumber;
    return items;
}

// What was paid for the declaration before it was corrected still counts.
TEST(Filing, AnAcceptedCorrectionOwesOnlyTheTaxThatWasNotPaidYet)
{
    TestHost host;
    // The change is added to a payable that was paid in full. One fen more leaves 0.01 owed and
    // the declaration unpaid; the same amount or one fen less is covered by the earlier payment.
    const struct {
        const char* month;
        Money change;
        int state;
    } cases[] = {
        {"202610", Money(), SBSTATE_PAID},
        {"202609", Yuan(0.01), SBSTATE_DECLARED_UNPAID},
        {"202608", Yuan(-0.01), SBSTATE_PAID},
    };
    for (const auto& [month, change, state] : cases) {
        SCOPED_TRACE(month);
        const DeclarationKey key{LargeAgent, month};
        const DeclarationRecord before = host.Stored(LargeAgent, REPORT_SB0603, month);
        ASSERT_EQ(before.state, SBSTATE_PAID);
        ASSERT_GT(before.paid, Money());
        ASSERT_EQ(before.paid, before.payable);

        host.books.StartCorrection(key);
        // Read only after StartCorrection, so that the changed payable is saved into the
        // correction and not over the paid original.
        DeclarationRecord corrected = host.Stored(LargeAgent, REPORT_SB0603, month);
        corrected.payable += change;
        host.books.Save(corrected);
        host.books.SendByNetwork({key});
        host.books.FetchFeedback({key});

        const DeclarationRecord answered = host.Stored(LargeAgent, REPORT_SB0603, month);
        EXPECT_EQ(answered.type, SBTYPE_CORRECTION);
        EXPECT_EQ(answered.state, state);
        EXPECT_EQ(answered.paid, before.paid);
    }
}

TEST(Filing, IncomeIsEnteredOnlyWithTheGenerationThatTakesIt)
{
    TestHost host;
    // Its wages are wrong, so that no generation of its month can succeed.
    const DeclarationKey key{WrongIncomeAgent, WorkingMonth};
    const QStringList rowsBefore = IncomeItemsOf(host.books.Rows(key));
    const size_t taxpayersBefore = host.books.Taxpayers(WrongIncomeAgent).size();
    // The wrong wages must be there, as they are what makes the generation fail.
    ASSERT_FALSE(rowsBefore.isEmpty());

    IncomeRow dividend{{.documentNumber = "110101199001010011", .name = "新股东"}, WorkingMonth, DividendsItem};
    dividend.amounts[SRE] = dividend.amounts[YNSSDE] = Yuan(1000);
    // The tax is 20% of the 1000 yuan, so the dividend row's own figures agree and the failure is
    // left to the wages.
    dividend.amounts[YNSE] = dividend.amounts[SJYNSE] = Yuan(200);
    EXPECT_THROW(host.books.EnterAndGenerate(key, {dividend}), Exception);

    EXPECT_EQ(IncomeItemsOf(host.books.Rows(key)), rowsBefore);
    // The new shareholder must not stay behind either, or a refused entry would still have changed
    // the enterprise's taxpayers.
    EXPECT_EQ(host.books.Taxpayers(WrongIncomeAgent).size(), taxpayersBefore);
    EXPECT_TRUE(host.Stored(WrongIncomeAgent).needsBuild);
}

// The order matters: serials are given out along the keys, and the tests pair expected texts and
// list indexes with these positions.
constexpr const char* FourReports[] = {REPORT_SB0603, REPORT_SB0611, REPORT_SB0636, REPORT_SB0639};

/// The sample enterprise's four reports of the working month, generated.
Books::Keys GenerateFourReports(TestHost& host)
{
    Books::Keys keys;
    for (const char* report : FourReports) {
        keys.push_back({FourReportsAgent, WorkingMonth, report});
        host.books.Generate(keys.back());
    }
    return keys;
}

/// The JSON of a media file, read as another program would: its first line names the kind and seals the rest.
QJsonObject ReadSealed(const QString& path, const QByteArray& kind)
{
    const QByteArray content = ReadWholeFile(path, 1 << 20);
    const QByteArray json = content.mid(content.indexOf('\n') + 1);
    // The hash covers the exact bytes after the first line break, so even a changed space breaks
    // the seal. It is an EXPECT because a fatal assertion cannot stand in a function that returns
    // a value.
    EXPECT_EQ(content.left(content.indexOf('\n')),
              kind + ' ' + QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex());
    return QJsonDocument::fromJson(json).object();
}

TEST(Filing, AMediaSendWritesEachDeclarationWithItsTaxpayersAndTheAnswerToEach)
{
    TestHost host;
    const Books::MediaSend sent = host.books.SendByMedia(GenerateFourReports(host));
    const QJsonObject declarations = ReadSealed(sent.declarationFile, "VELMORA-DECLARATION-1");
    const QJsonObject feedback = ReadSealed(sent.feedbackFile, "VELMORA-FEEDBACK-1");
    // Only the end is compared, as the store's own name stands before the code.
    EXPECT_TRUE(declarations["sender"].toString().endsWith(host.books.FindAgent(FourReportsAgent).code));
    EXPECT_EQ(feedback["sender"], declarations["sender"]);
    // fromString gives the null UUID for text it cannot parse, so this checks the form as well.
    EXPECT_FALSE(QUuid::fromString(declarations["send"].toString()).isNull());
    EXPECT_EQ(feedback["send"], declarations["send"]);

    const QJsonArray entries = declarations["entries"].toArray();
    const QJsonArray verdicts = feedback["entries"].toArray();
    ASSERT_EQ(entries.size(), std::ssize(FourReports));
    ASSERT_EQ(verdicts.size(), std::ssize(FourReports));
    // Serials run on from 8 in the order of the keys. A payable of 5533000 ten-thousandths is the
    // 553.30 yuan of its message.
    const struct {
        const char* report;
        int serial;
        qint64 payable; // in ten-thousandths
        const char* message;
    } expected[] = {
        {REPORT_SB0603, 8, 5533000, "模拟税局：申报成功,应缴税额553.30元"},
        {REPORT_SB0611, 9, 3642000, "模拟税局：申报成功,应缴税额364.20元"},
        {REPORT_SB0636, 10, 750000000, "模拟税局：申报成功,应缴税额75000.00元"},
        {REPORT_SB0639, 11, 36000000, "模拟税局：申报成功,应缴税额3600.00元"},
    };
    const auto json = [](const QJsonValue& value) { return QJsonDocument(value.toObject()).toJson().toStdString(); };
    for (int index = 0; const auto& [report, serial, payable, message] : expected) {
        SCOPED_TRACE(report);
        const DeclarationRecord stored = host.Stored(FourReportsAgent, report);
        EXPECT_EQ(stored.serial, serial);
        QJsonArray taxpayers;
        for (const IncomeRow& row : host.books.Rows(stored.key))
            taxpayers.append(QJsonArray{row.taxpayer.documentType, row.taxpayer.documentNumber, row.taxpayer.name});
        // QJsonObject equality ignores the order of the keys but not a missing or extra one, so a
        // field added to the file has to be added here too.
        EXPECT_EQ(entries[index].toObject(), (QJsonObject{{"month", WorkingMonth},
                                                          {"report", report},
                                                          {"serial", serial},
                                                          {"payable", payable},
                                                          {"taxpayers", taxpayers}}))
            << json(entries[index]);
        EXPECT_EQ(verdicts[index].toObject(), (QJsonObject{{"month", WorkingMonth},
                                                           {"report", report},
                                                           {"serial", serial},
                                                           {"accepted", true},
                                                           {"message", message}}))
            << json(verdicts[index]);
        ++index;
    }
    EXPECT_EQ(entries[0]["taxpayers"].toArray().size(), 5); // not an empty list twice
}

/// Writes the feedback file again with the change, sealed as the tax office seals it.
void ChangeFeedback(const QString& path, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject file = ReadSealed(path, "VELMORA-FEEDBACK-1");
    change(file);
    // The hash has to be taken from the very bytes that are written, as the rewritten text differs
    // from the one the old seal covers.
    const QByteArray json = QJsonDocument(file).toJson();
    WriteWholeFile(path, "VELMORA-FEEDBACK-1 " + QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex() +
                             '\n' + json);
}

/// What an operation said: its refusal, or "done".
QString Outcome(const std::function<void()>& operation)
{
    // Only Exception counts as a refusal; anything else thrown goes on to the test and fails it.
    // The message is asked for inside the handler, while the exception is still the current one.
    try {
        operation();
        return "done";
    } catch (const Exception&) {
        return CurrentExceptionMessage();
    }
}

// What a file that answers no awaited send says of its send.
const QString ImportedOrRevoked = "该反馈文件已经导入过，或者对应的申报已被撤销。";
// Expected where the store still holds the name of the file's send but the declaration has gone
// out again since, for example over the network, which leaves that name in place.
const QString Replaced = "该反馈文件所对应的申报已被之后的申报取代，不能再导入。";
// Expected where the store shows that it never made the send, for example because its serials have
// not come as far as the file's, or because that serial belongs to a send of another name.
const QString NotMadeHere =
    "该反馈文件所对应的申报不是在当前数据库中所做的（例如当前数据库是从这次申报之前的副本恢复的，"
    "或者申报是在数据目录的另一个副本中所做的），不能导入当前数据库。";
// Expected where both explanations remain possible, for example when a later media send has taken
// the place of the kept name.
const QString NotMadeHereOrReplaced =
    "该反馈文件所对应的申报不是在当前数据库中所做的，或者已被之后的申报取代，不能导入当前数据库。";

/// A copy of the store's content, which can be put back over whatever the store holds by then.
class StoreCopy
{
public:
    // VACUUM INTO writes the current content to a new file and refuses one that already has
    // content, so each copy needs a path of its own. The database is only referred to and must
    // outlive this object.
    StoreCopy(Database& database, const QString& path) : m_database(database), m_path(path)
    {
        database.Run("VACUUM INTO ?", {path});
    }

    // Replaces the content through the open connection, so the books on the store go on working
    // with the older state. Files in the media folder stay as they are, which is why a later send
    // can meet the file names of a forgotten one.
    void PutBack()
    {
        // ATTACH and DETACH stand outside the transaction, because SQLite refuses to detach within
        // one.
        m_database.Run("ATTACH ? AS copy", {m_path});
        QStringList tables;
        // The list comes from the copy, so a table made since then would keep its rows.
        m_database.Each("SELECT name FROM copy.sqlite_schema WHERE type = 'table'", {},
                        [&](const QSqlQuery& row) { tables += row.value(0).toString(); });
        ASSERT_FALSE(tables.isEmpty());
        // One transaction for all tables, so that no reader sees some of them old and some new.
        m_database.Transaction([&] {
            for (const QString& table : tables) {
                QSqlQuery query = m_database.NewQuery();
                // Table names cannot be bound as parameters, so they are put into the text in
                // quotes. SELECT * relies on both sides having the same columns in the same order,
                // which holds for a copy of this store.
                ASSERT_TRUE(query.exec(Format("DELETE FROM main.\"%s\"", table)));
                ASSERT_TRUE(query.exec(Format("INSERT INTO main.\"%s\" SELECT * FROM copy.\"%s\"", table, table)));
            }
        });
        m_database.Run("DETACH copy");
    }

private:
    Database& m_database;
    QString m_path;
};

// A store put back from a copy hands out once more the serials of the sends made since the copy, and the file of such
// a send holds them. Its answer is not applied to the send that took them again, and that send's own answer is.
TEST(Filing, AMediaAnswerIsAppliedOnlyToTheSendThatMadeIt)
{
    TestHost host;
    const DeclarationKey wages{FourReportsAgent, WorkingMonth, REPORT_SB0611};
    const DeclarationKey shares{FourReportsAgent, WorkingMonth, REPORT_SB0636};
    host.books.Generate(wages);
    host.books.Generate(shares);
    const QTemporaryDir elsewhere;
    // Taken after both reports are generated and before anything is sent, so the copy knows of
    // neither send.
    StoreCopy copy(host.database, elsewhere.filePath("books.sqlite"));
    const QString code = host.books.FindAgent(FourReportsAgent).code;

    const Books::MediaSend first = host.books.SendByMedia({wages, shares});
    // The file is named after its first serial: wages took 8 and shares 9.
    ASSERT_EQ(QFileInfo(first.declarationFile).fileName(), Format("%s_%s_8.vmd", code, WorkingMonth));
    ASSERT_EQ(host.Stored(FourReportsAgent, REPORT_SB0636).serial, 9);
    copy.PutBack();
    ASSERT_EQ(host.Stored(FourReportsAgent, REPORT_SB0636).state, SBSTATE_NOT_SENT);
    // The restored store would hand out 8 again, but the file with that serial is still in the
    // folder, so shares gets 9 once more. The first file and this send now agree on report, month
    // and serial, and the send's UUID has to tell them apart.
    const Books::MediaSend again = host.books.SendByMedia({shares});
    ASSERT_EQ(QFileInfo(again.feedbackFile).fileName(), Format("%s_%s_9.vmf", code, WorkingMonth));
    ASSERT_EQ(host.Stored(FourReportsAgent, REPORT_SB0636).serial, 9);

    EXPECT_EQ(Outcome([&] { host.books.ReadFeedbackFile(FourReportsAgent, first.feedbackFile); }), NotMadeHere);
    EXPECT_EQ(host.Stored(FourReportsAgent, REPORT_SB0636).state, SBSTATE_NO_FEEDBACK);
    EXPECT_EQ(host.Stored(FourReportsAgent, REPORT_SB0611).state, SBSTATE_NOT_SENT);

    const Books::Records answered = host.books.ReadFeedbackFile(FourReportsAgent, again.feedbackFile);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].key.reportCode, REPORT_SB0636);
    const DeclarationRecord stored = host.Stored(FourReportsAgent, REPORT_SB0636);
    EXPECT_EQ(stored.state, SBSTATE_DECLARED_UNPAID);
    EXPECT_EQ(stored.feedbackMessage, "模拟税局：申报成功,应缴税额75000.00元");
}

/// Every row of every table of the store.
QStringList ContentOf(Database& database)
{
    QStringList tables;
    database.Each("SELECT name FROM sqlite_schema WHERE type = 'table'", {},
                  [&](const QSqlQuery& row) { tables += row.value(0).toString(); });
    QStringList rows;
    for (const QString& table : tables) {
        database.Each(Format("SELECT * FROM \"%s\"", table), {}, [&](const QSqlQuery& row) {
            QStringList values{table};
            for (int column = 0; column < row.record().count(); ++column)
                values += row.value(column).toString();
            rows += values.join('|');
        });
    }
    // A SELECT without ORDER BY promises no order, so the rows are sorted to make two snapshots
    // comparable.
    rows.sort();
    // Guards against comparing two nearly empty lists, which would pass without showing anything.
    EXPECT_GT(rows.size(), 100);
    return rows;
}

/// A copy of the data folder as it is now, its store and its media files, and the books on it.
class FolderCopy
{
public:
    // The copied store keeps the original's own name, so a file of the one passes as the same
    // enterprise's in the other, and only serials and send names can tell that it was not made
    // there.
    explicit FolderCopy(TestHost& host)
    {
        host.database.Run("VACUUM INTO ?", {m_folder.filePath("books.sqlite")});
        const QDir from(host.dataFolder.filePath("media"));
        for (QDirIterator file(from.path(), QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
            const QString to = m_folder.filePath("media/" + from.relativeFilePath(file.next()));
            QDir().mkpath(QFileInfo(to).path());
            EXPECT_TRUE(QFile::copy(file.filePath(), to)) << qPrintable(to);
        }
        // Opened only now that the file has been written; the books follow, as they work on this
        // database.
        m_database.emplace(m_folder.filePath("books.sqlite"));
        books.emplace(*m_database, m_settings, QDir(m_folder.path()));
    }

private:
    // Members go in reverse order: the books first, then the database and settings they were
    // given, and the folder last, once nothing holds its files open.
    QTemporaryDir m_folder;
    Settings m_settings;
    std::optional<Database> m_database;

public:
    std::optional<Books> books;
};

// A file that answers no send that a declaration awaits says what became of its send, as far as the store tells it,
// and changes nothing. A file answers one send, so what one of its declarations shows of it holds for all of them.
TEST(Filing, AMediaAnswerThatNoDeclarationAwaitsSaysWhatBecameOfItsSend)
{
    const DeclarationKey wages{FourReportsAgent, WorkingMonth, REPORT_SB0611};
    const DeclarationKey shares{FourReportsAgent, WorkingMonth, REPORT_SB0636};
    // Which books are to read which file. The pointer owns nothing and may lead into the
    // FolderCopy that the loop below holds.
    struct Import {
        Books* books;
        QString file;
    };
    const struct {
        const char* what;
        // Brings about one situation and returns the import to try. The two optionals belong to
        // the loop, so a copy made here is still alive when the file is read.
        std::function<Import(TestHost&, std::optional<FolderCopy>&, std::optional<StoreCopy>&)> before;
        QString outcome;
    } cases[] = {
        {"imported before",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             host.books.ReadFeedbackFile(FourReportsAgent, file);
             return Import{&host.books, file};
         },
         ImportedOrRevoked},
        {"revoked",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             // Revoking keeps the name of the send, by which the store still knows the file as its
             // own.
             host.books.RevokeMedia({wages});
             return Import{&host.books, file};
         },
         ImportedOrRevoked},
        {"revoked, and its data taken away",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             host.books.RevokeMedia({wages});
             // The name has to survive even the loss of the declaration's data.
             host.books.RevokeData(wages);
             return Import{&host.books, file};
         },
         ImportedOrRevoked},
        {"revoked, and its income entered again",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             host.books.RevokeMedia({wages});
             host.books.EnterAndGenerate(wages, host.books.Rows(wages));
             // The declaration has forgotten its serial, so it takes the kept name to recognise
             // the send.
             EXPECT_EQ(host.Stored(FourReportsAgent, REPORT_SB0611).serial, 0);
             return Import{&host.books, file};
         },
         ImportedOrRevoked},
        {"revoked, and sent again over the network",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             host.books.RevokeMedia({wages});
             // A network send moves the declaration on without replacing the kept media name, so
             // the store can still tell that the file is its own and outdated.
             host.books.SendByNetwork({wages});
             return Import{&host.books, file};
         },
         Replaced},
        // As the store holds no earlier names, it cannot tell this from a send of a store put back from a copy.
        {"revoked, and sent again by media",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             host.books.RevokeMedia({wages});
             host.books.SendByMedia({wages});
             return Import{&host.books, file};
         },
         NotMadeHereOrReplaced},
        {"sent from a store that was then put back from a copy of before",
         [&](TestHost& host, auto&, std::optional<StoreCopy>& copy) {
             copy.emplace(host.database, host.dataFolder.filePath("copy.sqlite"));
             // Serial 8 is given out here and then forgotten, so the restored store has not come
             // as far as the serial in the file.
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             copy->PutBack();
             return Import{&host.books, file};
         },
         NotMadeHere},
        // The store kept the name of the earlier send, and only the serial tells that it never made this one.
        {"sent from a store that was then put back from a copy made after an earlier send of the declaration",
         [&](TestHost& host, auto&, std::optional<StoreCopy>& copy) {
             host.books.SendByMedia({wages});
             host.books.RevokeMedia({wages});
             copy.emplace(host.database, host.dataFolder.filePath("copy.sqlite"));
             // This send gets a serial above the 8 of the first one, while the copy ends at 8 and
             // keeps the first one's name.
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             copy->PutBack();
             return Import{&host.books, file};
         },
         NotMadeHere},
        {"sent from a store that was then put back from a copy of before, and sent again past the file's name",
         [&](TestHost& host, auto&, std::optional<StoreCopy>& copy) {
             copy.emplace(host.database, host.dataFolder.filePath("copy.sqlite"));
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             copy->PutBack();
             // Serial 8 is free again in the store, but its file is still in the folder, so the
             // send goes on to 9. With the serials past 8 and another name kept, nothing rules out
             // either explanation.
             EXPECT_EQ(host.books.SendByMedia({wages}).declarations.at(0).serial, 9);
             return Import{&host.books, file};
         },
         NotMadeHereOrReplaced},
        // Shares, which this store never sent by media, tell that wages was not sent with them here either.
        {"sent with another from a store put back from a copy of before, which then sent one of them again",
         [&](TestHost& host, auto&, std::optional<StoreCopy>& copy) {
             copy.emplace(host.database, host.dataFolder.filePath("copy.sqlite"));
             const QString file = host.books.SendByMedia({wages, shares}).feedbackFile;
             copy->PutBack();
             EXPECT_EQ(host.books.SendByMedia({wages}).declarations.at(0).serial, 9);
             return Import{&host.books, file};
         },
         NotMadeHere},
        {"sent from another copy of the data folder, which sent the declaration too",
         [&](TestHost& host, std::optional<FolderCopy>& other, auto&) {
             other.emplace(host);
             const QString file = host.books.SendByMedia({wages}).feedbackFile;
             // The other folder was copied before the send, so it gives out serial 8 as well and
             // only the names differ.
             EXPECT_EQ(other->books->SendByMedia({wages}).declarations.at(0).serial, 8);
             return Import{&*other->books, file};
         },
         NotMadeHere},
        {"sent from another copy of the data folder, which sent nothing",
         [&](TestHost& host, std::optional<FolderCopy>& other, auto&) {
             other.emplace(host);
             return Import{&*other->books, host.books.SendByMedia({wages}).feedbackFile};
         },
         NotMadeHere},
        // Wages tells that the send was made here, so shares was sent again since.
        {"sent with another, both revoked, and one sent again",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages, shares}).feedbackFile;
             host.books.RevokeMedia({wages, shares});
             // Only the name kept for shares changes here. The refusal has a line for each
             // declaration, as the two have met different ends.
             host.books.SendByMedia({shares});
             return Import{&host.books, file};
         },
         "该反馈文件不能导入：\n"
         "[2026年11月特定行业工资薪金报告表]已经导入过反馈，或者已被撤销。\n"
         "[2026年11月限售股转让所得报告表]已被之后的申报取代。"},
        {"sent with another, and each sent again",
         [&](TestHost& host, auto&, auto&) {
             const QString file = host.books.SendByMedia({wages, shares}).feedbackFile;
             host.books.RevokeMedia({wages, shares});
             // Sent one by one, both get new names, so neither declaration can vouch for the file
             // any longer.
             host.books.SendByMedia({shares});
             host.books.SendByMedia({wages});
             return Import{&host.books, file};
         },
         NotMadeHereOrReplaced},
    };
    for (const auto& [what, before, outcome] : cases) {
        SCOPED_TRACE(what);
        TestHost host;
        host.books.Generate(wages);
        host.books.Generate(shares);
        std::optional<FolderCopy> otherFolder;
        std::optional<StoreCopy> copy;
        const auto [books, file] = before(host, otherFolder, copy);
        // Taken after the scene is set and just before the reading, so any difference is the doing
        // of the refused import.
        const QStringList content = ContentOf(books->database);
        EXPECT_EQ(Outcome([&] { books->ReadFeedbackFile(FourReportsAgent, file); }), outcome);
        EXPECT_EQ(ContentOf(books->database), content);
    }
}

// Of a file that answers one declaration's awaited send, and another's that was sent again since, only the one is
// applied, and the other keeps awaiting the answer of its own send.
TEST(Filing, AMediaAnswerIsAppliedToTheDeclarationsThatAwaitItAlone)
{
    TestHost host;
    const DeclarationKey wages{FourReportsAgent, WorkingMonth, REPORT_SB0611};
    const DeclarationKey shares{FourReportsAgent, WorkingMonth, REPORT_SB0636};
    host.books.Generate(wages);
    host.books.Generate(shares);
    const QString file = host.books.SendByMedia({wages, shares}).feedbackFile;
    host.books.RevokeMedia({shares});
    const Books::MediaSend again = host.books.SendByMedia({shares});

    // One awaited answer is enough for the file to be taken; the outdated one is passed over and
    // is missing from the result.
    const Books::Records answered = host.books.ReadFeedbackFile(FourReportsAgent, file);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].key, wages);
    EXPECT_EQ(host.Stored(FourReportsAgent, REPORT_SB0611).state, SBSTATE_DECLARED_UNPAID);
    EXPECT_EQ(host.Stored(FourReportsAgent, REPORT_SB0636).state, SBSTATE_NO_FEEDBACK);
    EXPECT_EQ(host.books.ReadFeedbackFile(FourReportsAgent, again.feedbackFile).at(0).key, shares);
}

// Each declaration keeps the name of its own send, whatever the later sends of the same report in another month, or of
// another enterprise, or of another report.
TEST(Filing, EachDeclarationKeepsTheNameOfItsOwnMediaSend)
{
    TestHost host;
    host.books.AddAgent({901, "M901", "名"});
    host.books.AddAgent({902, "M902", "名"});
    // Each of the later keys differs from the first in one part: the month, the enterprise or the
    // report.
    const DeclarationKey keys[] = {
        {901, "202610"}, {901, WorkingMonth}, {902, "202610"}, {901, "202610", REPORT_SB0611}};
    std::vector<QString> files;
    for (const DeclarationKey& key : keys) {
        host.books.Save({.key = key, .state = SBSTATE_NOT_SENT});
        // All are sent before any answer is read, so a name kept under too narrow a key would be
        // overwritten by then.
        files.push_back(host.books.SendByMedia({key}).feedbackFile);
    }
    for (int index = 0; const DeclarationKey& key : keys) {
        SCOPED_TRACE(index);
        const Books::Records answered = host.books.ReadFeedbackFile(key.agentId, files.at(index++));
        ASSERT_EQ(answered.size(), 1u);
        EXPECT_EQ(answered[0].key, key);
        // The saved records were given no payable, so acceptance leaves nothing to pay.
        EXPECT_EQ(answered[0].state, SBSTATE_NO_PAYMENT);
    }
}

// The sends of the time before each had a name of its own, and their files: such a file still answers such a send,
// and no other, and no file of now answers such a send. Without names, a later send of the declaration may as well be
// one that took the file's place as one of a store that never made it.
TEST(Filing, AMediaAnswerWithoutTheNameOfItsSendAnswersOnlyASendWithoutOne)
{
    enum class Meanwhile { Nothing, Imported, RevokedAndSentByNetwork };
    const struct {
        bool fileNamesItsSend;
        bool storeNamesTheSend;
        Meanwhile meanwhile;
        QString outcome;
        int state;
    } cases[] = {
        {true, true, Meanwhile::Nothing, "done", SBSTATE_DECLARED_UNPAID},
        {false, false, Meanwhile::Nothing, "done", SBSTATE_DECLARED_UNPAID},
        // The send that has the serial is another, and no send of this store kept the file's name.
        {false, true, Meanwhile::Nothing, NotMadeHere, SBSTATE_NO_FEEDBACK},
        {true, false, Meanwhile::Nothing, NotMadeHere, SBSTATE_NO_FEEDBACK},
        {false, false, Meanwhile::Imported, ImportedOrRevoked, SBSTATE_DECLARED_UNPAID},
        {false, false, Meanwhile::RevokedAndSentByNetwork, NotMadeHereOrReplaced, SBSTATE_NO_FEEDBACK},
        {true, true, Meanwhile::RevokedAndSentByNetwork, Replaced, SBSTATE_NO_FEEDBACK},
    };
    for (const auto& [fileNamesItsSend, storeNamesTheSend, meanwhile, outcome, state] : cases) {
        SCOPED_TRACE(
            Format("file %d, store %d, %d", fileNamesItsSend, storeNamesTheSend, int(meanwhile)).toStdString());
        TestHost host;
        const Books::MediaSend sent = host.books.SendByMedia({Generated});
        if (!fileNamesItsSend) {
            // Checks first that the field was there, as removing a missing one would go unnoticed
            // and leave the case without meaning.
            ChangeFeedback(sent.feedbackFile, [](QJsonObject& file) {
                EXPECT_TRUE(file.contains("send"));
                file.remove("send");
            });
        }
        // The names are kept in host_state, apart from the declarations, so deleting them leaves
        // the serial and state of the send in place.
        if (!storeNamesTheSend)
            host.database.Run("DELETE FROM host_state WHERE name LIKE 'media send %'");
        if (meanwhile == Meanwhile::Imported) {
            // With no name on either side the serial decides, so this import succeeds and the one
            // below finds nothing awaited.
            host.books.ReadFeedbackFile(LargeAgent, sent.feedbackFile);
        } else if (meanwhile == Meanwhile::RevokedAndSentByNetwork) {
            host.books.RevokeMedia({Generated});
            host.books.SendByNetwork({Generated});
        }
        EXPECT_EQ(Outcome([&] { host.books.ReadFeedbackFile(LargeAgent, sent.feedbackFile); }), outcome);
        EXPECT_EQ(host.Stored(LargeAgent).state, state);
    }
}

// A store names itself in its media files before the agent's code, and a store made anew has a name of its own.
TEST(Filing, AMediaAnswerOfAnotherStoreIsRefusedAsOneOfTheSameEnterpriseOrNot)
{
    // Keeps the files beyond the life of the first store, whose host ends with the block below.
    const QTemporaryDir kept;
    {
        TestHost before;
        before.books.AddAgent({901, "XM1", "名"});
        before.books.Save({.key = {901, WorkingMonth}, .state = SBSTATE_NOT_SENT});
        QFile::copy(before.books.SendByMedia({Generated}).feedbackFile, kept.filePath("large.vmf"));
        QFile::copy(before.books.SendByMedia({{901, WorkingMonth}}).feedbackFile, kept.filePath("xm1.vmf"));
        EXPECT_EQ(Outcome([&] { before.books.ReadFeedbackFile(MediaAgent, kept.filePath("large.vmf")); }),
                  QString("该反馈文件不属于当前企业。"));
    }
    // No store has the null UUID.
    QFile::copy(kept.filePath("large.vmf"), kept.filePath("null.vmf"));
    ChangeFeedback(kept.filePath("null.vmf"), [](QJsonObject& file) {
        // Both UUID texts have the same length, so cutting that many characters replaces the
        // store's name and keeps the agent's code.
        file["sender"] = QUuid().toString() + file["sender"].toString().mid(QUuid().toString().size());
    });
    TestHost host;
    // M1 is the end of XM1, so comparing only the end of the sender would take the other agent's
    // file for this one's.
    host.books.AddAgent({902, "M1", "名"});
    const QString another =
        "该反馈文件是当前企业在另一个数据库（例如此前删除的数据库）中所做申报的反馈，不能导入当前数据库。";
    // The message about another database needs both this agent's code and a possible store name
    // before it. If either fails, the file counts as another enterprise's.
    const struct {
        int agentId;
        const char* file;
        QString outcome;
    } cases[] = {
        {LargeAgent, "large.vmf", another},
        {MediaAgent, "large.vmf", "该反馈文件不属于当前企业。"},
        {LargeAgent, "null.vmf", "该反馈文件不属于当前企业。"},
        // The code of the agent who sent it ends with this one's.
        {902, "xm1.vmf", "该反馈文件不属于当前企业。"},
    };
    for (const auto& [agentId, file, outcome] : cases) {
        SCOPED_TRACE(agentId);
        EXPECT_EQ(Outcome([&] { host.books.ReadFeedbackFile(agentId, kept.filePath(file)); }), outcome);
    }
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NOT_SENT);
}

// Each operation's result is a text file, a line for each declaration.
TEST(Filing, EachOperationsResultFileNamesEachDeclarationAndWhatBecameOfIt)
{
    TestHost host;
    const Books::Keys keys = GenerateFourReports(host);
    const auto service = Make<FilingService>(host);
    // Each call reads the records again, so the list carries the states that the previous
    // operation left.
    const auto listOf = [&](std::initializer_list<int> indexes) {
        const auto list = Make<DeclarationList>();
        for (const int index : indexes)
            list->Add(Make<Declaration>(*host.books.Find(keys[index])));
        return list;
    };
    // The result gives the path of a file and not the text itself. The file is in GBK, so it is
    // decoded before it is compared.
    const auto resultText = [&] {
        const Ref<IErrorInfo> result = service->GetErrorInfo();
        EXPECT_EQ(result->GetKind(), RESULTKIND_FILE);
        return GbkText::FromBytes(ReadWholeFile(result->GetText(), 1 << 20)).ToString();
    };
    const auto option = [&](int channel, const QString& file = {}) {
        const Ref<IDeclareFeedbackOption> chosen = service->NewOption();
        chosen->SetSBMode(channel);
        chosen->SetFKFile(file);
        return chosen;
    };
    const auto progress = [&] { return host.services->Get<IUIService>()->NewProgressView(); };
    // In the order of FourReports. The result file has a full-width comma and a closing stop where
    // the feedback message has a plain comma and no stop.
    const QString accepted[] = {"[2026年11月扣缴所得税报告表]模拟税局：申报成功，应缴税额553.30元。\r\n",
                                "[2026年11月特定行业工资薪金报告表]模拟税局：申报成功，应缴税额364.20元。\r\n",
                                "[2026年11月限售股转让所得报告表]模拟税局：申报成功，应缴税额75000.00元。\r\n",
                                "[2026年11月上市公司派发股息红利报告表]模拟税局：申报成功，应缴税额3600.00元。\r\n"};

    // The reports are split between two channels, so each result must name its own two and neither
    // of the others.
    ASSERT_EQ(service->Declare(option(CHANNEL_NETWORK), listOf({0, 3}), progress()), 0);
    EXPECT_EQ(resultText(), "[2026年11月扣缴所得税报告表]已发送至模拟税局，请稍后获取反馈。\r\n"
                            "[2026年11月上市公司派发股息红利报告表]已发送至模拟税局，请稍后获取反馈。\r\n");
    ASSERT_EQ(service->GetFeedback(option(CHANNEL_NETWORK), listOf({0, 3}), progress()), 0);
    EXPECT_EQ(resultText(), accepted[0] + accepted[3]);

    ASSERT_EQ(service->Declare(option(CHANNEL_MEDIA), listOf({1, 2}), progress()), 0);
    const QStringList lines = resultText().split("\r\n");
    // Two declarations, an empty line, two file paths and the empty piece after the last line
    // break make six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"[2026年11月特定行业工资薪金报告表]已写入申报文件。",
                                            "[2026年11月限售股转让所得报告表]已写入申报文件。", ""}));
    const QString declarationFile = lines[3].section("申报文件：", 1);
    const QString feedbackFile = lines[4].section("模拟税局的反馈文件：", 1);
    EXPECT_TRUE(lines[3].startsWith("申报文件：") && QFileInfo(declarationFile).isFile()) << qPrintable(lines[3]);
    EXPECT_TRUE(lines[4].startsWith("模拟税局的反馈文件：") && QFileInfo(feedbackFile).isFile())
        << qPrintable(lines[4]);
    EXPECT_EQ(lines[5], "");
    // No list is passed, since the file itself tells which declarations it answers.
    ASSERT_EQ(service->GetFeedback(option(CHANNEL_MEDIA, feedbackFile), nullptr, progress()), 0);
    EXPECT_EQ(resultText(), accepted[1] + accepted[2]);
    // Each of the four operations must have closed the progress window it was given.
    EXPECT_EQ(host.openProgressWindows, 0);
}

} // namespace
