#include "refhost/store/Books.h"

#include "platform/FileName.h"
#include "refhost/store/MediaFile.h"

#include <QUuid>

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
    database.Transaction([&] {
        for (const Verdict& verdict : feedback.verdicts) {
            auto declaration = Find({agentId, verdict.month, verdict.reportCode});
            // Of the same send: a file and a send of the time before sends were named both have an empty name.
            if (!declaration || !declaration->CanRevokeMedia() || declaration->serial != verdict.serial ||
                State(MediaSendState(declaration->key)).toString() != feedback.send)
                continue;
            Apply(verdict, *declaration);
            Save(*declaration);
            answered.push_back(*declaration);
        }
    });
    if (answered.empty())
        throw Exception("该反馈文件已经导入过，或者对应的申报已被撤销。");
    return answered;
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
