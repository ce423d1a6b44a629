#include "refhost/store/Books.h"

#include "platform/FileName.h"
#include "refhost/store/MediaFile.h"

#include <QUuid>

#include <map>

namespace refhost {

namespace {

void MarkUnsent(DeclarationRecord& declaration)
{
    declaration.state = SBSTATE_NOT_SENT;
    declaration.feedbackResult = 0;
    declaration.feedbackMessage.clear();
    declaration.sendMode = 0;
    declaration.invalidating = false;
}

void Apply(const Verdict& verdict, DeclarationRecord& declaration)
{
    declaration.feedbackResult = verdict.accepted ? FKRESULT_SUCCESS : FKRESULT_FAILED;
    declaration.feedbackMessage = verdict.message;
    if (!verdict.accepted)
        declaration.state = SBSTATE_REFUSED;
    else if (declaration.payable == Money())
        declaration.state = SBSTATE_NO_PAYMENT;
    else
        declaration.state = declaration.payable > declaration.paid ? SBSTATE_DECLARED_UNPAID : SBSTATE_PAID;
}

// The row of the host state that names the media send whose answer the declaration awaits. A store put back from a
// copy hands out the serials of the sends made since the copy once more, and only this tells such sends apart.
QString MediaSendState(const DeclarationKey& key)
{
    return Format("media send %d %s %s", key.agentId, key.month, key.reportCode);
}

// As a store names itself in the sender of its media files, before the agent's code: by a UUID of its own.
bool IsStoreName(const QString& name)
{
    const QUuid id = QUuid::fromString(name);
    return !id.isNull() && id.toString() == name;
}

// What the store holds of the send that a verdict answers. Each media send keeps its mark with each of its
// declarations, and only a later media send of a declaration replaces that; serials only grow, unless the store was
// put back from a copy. The sends of the time before marks have none, and only their serials tell them apart.
enum class Fate {
    Awaited,
    ImportedOrRevoked,
    Replaced,
    NotMadeHere,
    NotMadeHereOrReplaced,
};

Fate FateOf(const Verdict& verdict, const QString& send, const std::optional<DeclarationRecord>& declaration,
            const QString& kept, int lastSerial)
{
    if (verdict.serial > lastSerial)
        return Fate::NotMadeHere;
    const bool sameSerial = declaration && declaration->serial == verdict.serial;
    if (kept == send) {
        if (sameSerial)
            return declaration->CanRevokeMedia() ? Fate::Awaited : Fate::ImportedOrRevoked;
        // Sent again since, and not by media, which would have kept a mark of its own.
        if (declaration && declaration->serial > verdict.serial)
            return send.isEmpty() ? Fate::NotMadeHereOrReplaced : Fate::Replaced;
        // Taken away since, or begun anew: its income entered again, or its correction revoked.
        return Fate::ImportedOrRevoked;
    }
    // A send that kept no mark, or another send that has the serial.
    if ((kept.isEmpty() && !send.isEmpty()) || sameSerial)
        return Fate::NotMadeHere;
    return Fate::NotMadeHereOrReplaced;
}

// For a file all of whose declarations share it, and for one declaration of a file whose declarations do not.
struct FateText {
    const char* file;
    const char* declaration;
};
const std::map<Fate, FateText> FateTexts{
    {Fate::ImportedOrRevoked, {"该反馈文件已经导入过，或者对应的申报已被撤销。", "已经导入过反馈，或者已被撤销。"}},
    {Fate::Replaced, {"该反馈文件所对应的申报已被之后的申报取代，不能再导入。", "已被之后的申报取代。"}},
    {Fate::NotMadeHere,
     {"该反馈文件所对应的申报不是在当前数据库中所做的（例如当前数据库是从这次申报之前的副本恢复的，或者申报是在数据目"
      "录的另一个副本中所做的），不能导入当前数据库。",
      "不是在当前数据库中申报的。"}},
    {Fate::NotMadeHereOrReplaced,
     {"该反馈文件所对应的申报不是在当前数据库中所做的，或者已被之后的申报取代，不能导入当前数据库。",
      "不是在当前数据库中申报的，或者已被之后的申报取代。"}},
};

} // namespace

// The declaration, which must obey the rule, and in merge mode those folded into it that do.
Books::Records Books::Covered(const DeclarationKey& key, Rule rule, const QString& action)
{
    const std::optional<DeclarationRecord> principal = Find(key);
    if (!principal)
        throw Exception("申报记录不存在。");
    if (!std::invoke(rule, *principal))
        throw Exception(Format("%s的状态为[%s]，不能%s。", principal->Title(), principal->StateText(), action));

    Records covered{*principal};
    if (m_settings.mergeMode && key.reportCode == REPORT_SB0603) {
        for (const char* reportCode : {REPORT_SB0611, REPORT_SB0636}) {
            if (const auto folded = Find({key.agentId, key.month, reportCode}); folded && std::invoke(rule, *folded))
                covered.push_back(*folded);
        }
    }
    return covered;
}

Books::Records Books::Change(const Keys& keys, Rule rule, const QString& action,
                             const std::function<void(DeclarationRecord&)>& change)
{
    Records changed;
    database.Transaction([&] {
        for (const DeclarationKey& key : keys) {
            for (DeclarationRecord& declaration : Covered(key, rule, action)) {
                change(declaration);
                Save(declaration);
                changed.push_back(declaration);
            }
        }
    });
    return changed;
}

Submission Books::SubmissionOf(const DeclarationRecord& declaration)
{
    Submission submission{declaration.key.month, declaration.key.reportCode, declaration.serial, declaration.payable};
    for (const IncomeRow& row : Rows(declaration.key))
        submission.taxpayers.push_back(row.taxpayer);
    return submission;
}

QString Books::SenderOf(int agentId)
{
    return State("store").toString() + FindAgent(agentId).code;
}

Books::Records Books::Send(const Keys& keys, int sendMode)
{
    return Change(keys, &DeclarationRecord::CanSend, "申报", [&](DeclarationRecord& declaration) {
        MarkUnsent(declaration);
        declaration.state = SBSTATE_NO_FEEDBACK;
        declaration.sendMode = sendMode;
        declaration.lastSendTime = Now();
        declaration.serial = State("serial").toInt() + 1;
        SetState("serial", declaration.serial);
    });
}

Books::Records Books::SendByNetwork(const Keys& keys)
{
    return Send(keys, 0);
}

Books::Records Books::FetchFeedback(const Keys& keys)
{
    return Change(keys, &DeclarationRecord::CanFetchFeedback, "获取反馈", [&](DeclarationRecord& declaration) {
        if (declaration.invalidating) {
            MarkUnsent(declaration);
            declaration.type = SBTYPE_NORMAL;
            declaration.feedbackMessage = "模拟税局：申报已作废,可以重新申报";
        } else if (declaration.state == SBSTATE_DECLARED_UNPAID) {
            declaration.state = SBSTATE_PAID;
            declaration.paid = declaration.payable;
            declaration.feedbackMessage = Format("模拟税局：已扣款%s元", declaration.paid.ToString());
        } else {
            Apply(Judge(SubmissionOf(declaration)), declaration);
        }
    });
}

QString Books::MediaFileName(const DeclarationKey& key, int serial)
{
    // The serial tells two sends apart, so only the code gives way to a long name.
    const QString tail = FileNamePart(Format("_%s_%d", key.month, serial), MaxFileNameBytes);
    QString name = FileNamePart(FindAgent(key.agentId).code, MaxFileNameBytes - 4 - tail.toUtf8().size()) + tail;
    // A name that starts with a dot is hidden, and no file dialog would list it.
    if (name.startsWith('.'))
        name[0] = '_';
    return name;
}

Books::MediaSend Books::SendByMedia(const Keys& keys)
{
    MediaSend sent;
    std::vector<QString> made;
    try {
        database.Transaction([&] {
            // A store made anew begins its serials again, beside the files of the one before it: the serial goes past
            // the names that are taken. The first declaration sent is the first key's.
            const DeclarationKey& first = keys.at(0);
            const auto declarationFile = [&](int serial) {
                return m_dataFolder.filePath("media/declarations/" + MediaFileName(first, serial) + ".vmd");
            };
            const auto feedbackFile = [&](int serial) {
                return FeedbackFolder() + '/' + MediaFileName(first, serial) + ".vmf";
            };
            int serial = State("serial").toInt() + 1;
            while (IsTaken(declarationFile(serial)) || IsTaken(feedbackFile(serial)))
                ++serial;
            SetState("serial", serial - 1);

            sent.declarations = Send(keys, SENDMODE_MEDIA);
            MediaDeclaration file{SenderOf(first.agentId), QUuid::createUuid().toString(QUuid::WithoutBraces)};
            for (const DeclarationRecord& declaration : sent.declarations) {
                file.submissions.push_back(SubmissionOf(declaration));
                SetState(MediaSendState(declaration.key), file.send);
            }
            sent.declarationFile = declarationFile(sent.declarations.at(0).serial);
            sent.feedbackFile = feedbackFile(sent.declarations.at(0).serial);
            WriteMediaFile(sent.declarationFile, file);
            made.push_back(sent.declarationFile);
            AnswerMediaFile(sent.declarationFile, sent.feedbackFile);
            made.push_back(sent.feedbackFile);
        });
    } catch (...) {
        // Only what this send wrote: a file of that name that was there is another's.
        for (const QString& path : made)
            QFile::remove(path);
        throw;
    }
    return sent;
}

Books::Records Books::ReadFeedbackFile(int agentId, const QString& path)
{
    const MediaFeedback feedback = ReadMediaFeedback(path);
    if (feedback.sender != SenderOf(agentId)) {
        const QString code = FindAgent(agentId).code;
        if (feedback.sender.endsWith(code) && IsStoreName(feedback.sender.chopped(code.size())))
            throw Exception(
                "该反馈文件是当前企业在另一个数据库（例如此前删除的数据库）中所做申报的反馈，不能导入当前数据库。");
        throw Exception("该反馈文件不属于当前企业。");
    }

    Records answered;
    std::vector<std::pair<DeclarationKey, Fate>> refused;
    database.Transaction([&] {
        const int lastSerial = State("serial").toInt();
        // A file answers one send: what one of its declarations shows of that send holds for all of them.
        bool madeHere = false;
        bool notMadeHere = false;
        for (const Verdict& verdict : feedback.verdicts) {
            const DeclarationKey key{agentId, verdict.month, verdict.reportCode};
            auto declaration = Find(key);
            const QString kept = State(MediaSendState(key)).toString();
            const Fate fate = FateOf(verdict, feedback.send, declaration, kept, lastSerial);
            madeHere = madeHere || (!feedback.send.isEmpty() && kept == feedback.send);
            notMadeHere = notMadeHere || fate == Fate::NotMadeHere;
            if (fate != Fate::Awaited) {
                refused.emplace_back(key, fate);
                continue;
            }
            Apply(verdict, *declaration);
            Save(*declaration);
            answered.push_back(*declaration);
        }
        for (auto& [key, fate] : refused) {
            if (fate == Fate::NotMadeHereOrReplaced && madeHere != notMadeHere)
                fate = madeHere ? Fate::Replaced : Fate::NotMadeHere;
        }
    });
    if (!answered.empty())
        return answered;

    // One text where they share it; else what became of each.
    const Fate first = refused.at(0).second;
    if (std::ranges::all_of(refused, [&](const auto& each) { return each.second == first; }))
        throw Exception(FateTexts.at(first).file);
    QStringList lines{"该反馈文件不能导入："};
    for (const auto& [key, fate] : refused)
        lines += '[' + DeclarationRecord{key}.Title() + ']' + FateTexts.at(fate).declaration;
    throw Exception(lines.join('\n'));
}

void Books::RevokeMedia(const Keys& keys)
{
    Change(keys, &DeclarationRecord::CanRevokeMedia, "撤销", MarkUnsent);
}

void Books::StartCorrection(const DeclarationKey& key)
{
    Change({key}, &DeclarationRecord::CanCorrect, "更正", [&](DeclarationRecord& declaration) {
        SaveIn("before_correction", declaration);
        MarkUnsent(declaration);
        declaration.type = SBTYPE_CORRECTION;
    });
}

void Books::RevokeCorrection(const DeclarationKey& key)
{
    Change({key}, &DeclarationRecord::CanRevokeCorrection, "撤销更正", [&](DeclarationRecord& declaration) {
        const std::optional<DeclarationRecord> before = FindIn("before_correction", declaration.key);
        if (!before)
            throw Exception("找不到更正前的申报记录。");
        declaration = *before;
        DeleteFrom("before_correction", declaration.key);
    });
}

void Books::RequestInvalidation(const DeclarationKey& key)
{
    Change({key}, &DeclarationRecord::CanInvalidate, "作废",
           [](DeclarationRecord& declaration) { declaration.invalidating = true; });
}

void Books::RevokeData(const DeclarationKey& key)
{
    database.Transaction([&] {
        for (const DeclarationRecord& declaration : Covered(key, &DeclarationRecord::CanChangeData, "撤销")) {
            DeleteFrom("declarations", declaration.key);
            DeleteFrom("kjsdsbgb", declaration.key);
        }
    });
}

} // namespace refhost
