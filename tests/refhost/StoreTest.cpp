#include "refhost/store/Files.h"
#include "refhost/store/StoreFile.h"
#include "tests/support/TestHost.h"

#include <random>

using namespace refhost;

namespace {

const DeclarationKey Generated{LargeAgent, WorkingMonth};

TEST(Store, KeepsItsStatesAcrossARestartAndNoticesDamage)
{
    const QTemporaryDir folder;
    const Settings settings;
    {
        Database database(PrepareStore(folder.path(), 20));
        Books(database, settings, folder.path()).SendByNetwork({Generated});
    }
    const QString path = PrepareStore(folder.path(), 3);
    {
        Database database(path);
        Books books(database, settings, folder.path());
        EXPECT_EQ(books.Agents().size(), 20u);
        EXPECT_EQ(books.Find(Generated)->state, SBSTATE_NO_FEEDBACK);
    }
    const QByteArray whole = ReadWholeFile(path, 1 << 26);
    for (const QByteArray& damaged :
         {whole.left(whole.size() / 2), QByteArray(whole).replace(9000, 9000, QByteArray(9000, 7)), QByteArray()}) {
        WriteWholeFile(path, damaged);
        EXPECT_THROW(PrepareStore(folder.path(), 3), Exception);
        EXPECT_EQ(ReadWholeFile(path, 1 << 26), damaged);
    }
}

TEST(Store, RefusedOperationChangesNothing)
{
    TestHost host;
    EXPECT_THROW(host.books.SendByNetwork({Generated, {AwaitingAgent, WorkingMonth}}), Exception);
    EXPECT_THROW(host.books.EnterIncome({AwaitingAgent, WorkingMonth}, {}), Exception);

    QDir(host.books.FeedbackFolder()).removeRecursively();
    WriteWholeFile(host.books.FeedbackFolder(), "in the way");
    const QDir sent(host.dataFolder.filePath("media/declarations"));
    const uint filesBefore = QDir(sent.path()).count();
    EXPECT_THROW(host.books.SendByMedia({Generated}), Exception);
    EXPECT_EQ(sent.count(), filesBefore);
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NOT_SENT);
}

TEST(MediaFiles, DamagedOrForeignOnesChangeNothing)
{
    TestHost host;
    const Books::MediaSend sent = host.books.SendByMedia({Generated});
    EXPECT_THROW(host.books.ReadFeedbackFile(MediaAgent, sent.feedbackFile), Exception);
    EXPECT_THROW(host.books.ReadFeedbackFile(LargeAgent, sent.declarationFile), Exception);

    const QByteArray whole = ReadWholeFile(sent.feedbackFile, 1 << 20);
    const QString path = host.dataFolder.filePath("damaged.vmf");
    std::minstd_rand random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = whole;
        const qsizetype place = qsizetype(random() % whole.size());
        if (round % 3 == 0)
            damaged.truncate(place);
        else if (round % 3 == 1)
            damaged[place] = char(damaged[place] ^ (1 + random() % 255));
        else
            damaged.insert(place, QByteArray(1 + random() % 2000, char(random())));
        WriteWholeFile(path, damaged);
        EXPECT_THROW(host.books.ReadFeedbackFile(LargeAgent, path), Exception) << round;
    }
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NO_FEEDBACK);

    host.books.ReadFeedbackFile(LargeAgent, sent.feedbackFile);
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_DECLARED_UNPAID);
    EXPECT_THROW(host.books.ReadFeedbackFile(LargeAgent, sent.feedbackFile), Exception);
}

TEST(MediaFiles, LieInTheirFoldersWhateverTheAgentCode)
{
    TestHost host;
    const std::pair<QString, QString> codes[] = {
        {"../../../x", ".._.._.._x"}, {"/a\\b", "_a_b"}, {"c:*?\"<>|\n\td", "c_________d"}, {"𠮷01", "𠮷01"}};
    for (int id = 900; const auto& [code, fitted] : codes) {
        SCOPED_TRACE(code.toStdString());
        const DeclarationKey key{++id, WorkingMonth};
        host.books.AddAgent({key.agentId, code, "名"});
        host.books.Save({.key = key, .state = SBSTATE_NOT_SENT});
        const Books::MediaSend sent = host.books.SendByMedia({key});
        const QString name = Format("%s_%s_%d", fitted, WorkingMonth, host.Stored(key.agentId).serial);
        EXPECT_EQ(sent.declarationFile, host.dataFolder.filePath("media/declarations/" + name + ".vmd"));
        EXPECT_EQ(sent.feedbackFile, host.books.FeedbackFolder() + '/' + name + ".vmf");
        EXPECT_EQ(host.books.ReadFeedbackFile(key.agentId, sent.feedbackFile).size(), 1u);
    }
}

} // namespace
