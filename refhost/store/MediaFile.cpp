/*
 * Turns declarations and verdicts into sealed JSON files and back. Each writer lists its entries
 * and passes them on with the sender and the send to one shared function, which seals the JSON and
 * puts it in a new file. Each reader starts from a document whose kind, sum and entries have been
 * checked, and picks the same keys out of it. A key renamed in a writer must be renamed in its
 * reader too, since a missing one reads as an empty text, zero or false and not as an error.
 */
#include "refhost/store/MediaFile.h"

#include "refhost/store/Files.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace refhost {

namespace {

// 64 MiB; a larger file is refused before its content is read into memory.
constexpr qint64 SizeLimit = 64 << 20;

struct Kind {
    const char* mark;
    const char* name;
};
constexpr Kind DeclarationKind{"VELMORA-DECLARATION-1 ", "申报文件"};
constexpr Kind FeedbackKind{"VELMORA-FEEDBACK-1 ", "反馈文件"};

// The sum covers the exact bytes of the JSON but not the mark.
QByteArray Sealed(const Kind& kind, const QByteArray& json)
{
    return kind.mark + QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex() + '\n' + json;
}

// Another store's sends may have left files in the folder, and none of them is replaced.
void Write(const QString& path, const Kind& kind, const QString& sender, const QString& send, const QJsonArray& entries)
{
    const QJsonObject file{{"sender", sender}, {"send", send}, {"entries", entries}};
    WriteNewFile(path, Sealed(kind, QJsonDocument(file).toJson()));
}

QJsonDocument Read(const QString& path, const Kind& kind)
{
    const QByteArray content = ReadWholeFile(path, SizeLimit);
    // Comes before the sum, so that a feedback file picked as a declaration is named as the wrong
    // kind and not as damaged.
    if (!content.startsWith(kind.mark))
        throw Exception(Format("所选文件不是%s。", kind.name));
    const QByteArray json = content.mid(content.indexOf('\n') + 1);
    // Sealing the rest again checks header and JSON in one comparison. Without a line break,
    // indexOf gives -1 and the whole content is sealed, which comes out longer than the file and
    // so cannot match.
    const QJsonDocument document = Sealed(kind, json) == content ? QJsonDocument::fromJson(json) : QJsonDocument();
    // A wrong sum leaves an empty document, so damage and a file without entries end in the same
    // refusal.
    if (document["entries"].toArray().isEmpty())
        throw Exception(Format("%s已损坏，无法读取。", kind.name));
    return document;
}

} // namespace

void WriteMediaFile(const QString& path, const MediaDeclaration& declaration)
{
    QJsonArray entries;
    for (const Submission& submission : declaration.submissions) {
        QJsonArray taxpayers;
        // The reader takes these three by position; the record's other fields do not travel.
        for (const TaxpayerRecord& taxpayer : submission.taxpayers)
            taxpayers.append(QJsonArray{taxpayer.documentType, taxpayer.documentNumber, taxpayer.name});
        // The payable amount goes as its scaled integer, so that no fraction is rounded on the
        // way.
        entries.append(QJsonObject{{"month", submission.month},
                                   {"report", submission.reportCode},
                                   {"serial", submission.serial},
                                   {"payable", qint64(submission.payable.Scaled())},
                                   {"taxpayers", taxpayers}});
    }
    Write(path, DeclarationKind, declaration.sender, declaration.send, entries);
}

void WriteMediaFile(const QString& path, const MediaFeedback& feedback)
{
    QJsonArray entries;
    for (const Verdict& verdict : feedback.verdicts) {
        entries.append(QJsonObject{{"month", verdict.month},
                                   {"report", verdict.reportCode},
                                   {"serial", verdict.serial},
                                   {"accepted", verdict.accepted},
                                   {"message", verdict.message}});
    }
    Write(path, FeedbackKind, feedback.sender, feedback.send, entries);
}

MediaDeclaration ReadMediaDeclaration(const QString& path)
{
    const QJsonDocument file = Read(path, DeclarationKind);
    MediaDeclaration declaration{file["sender"].toString(), file["send"].toString()};
    for (const QJsonValue entry : file["entries"].toArray()) {
        Submission submission{entry["month"].toString(), entry["report"].toString(), entry["serial"].toInt(),
                              Money::FromScaled(entry["payable"].toInteger())};
        for (const QJsonValue taxpayer : entry["taxpayers"].toArray())
            submission.taxpayers.push_back({taxpayer[0].toString(), taxpayer[1].toString(), taxpayer[2].toString()});
        declaration.submissions.push_back(std::move(submission));
    }
    return declaration;
}

MediaFeedback ReadMediaFeedback(const QString& path)
{
    const QJsonDocument file = Read(path, FeedbackKind);
    MediaFeedback feedback{file["sender"].toString(), file["send"].toString()};
    for (const QJsonValue entry : file["entries"].toArray()) {
        feedback.verdicts.push_back({entry["month"].toString(), entry["report"].toString(), entry["serial"].toInt(),
                                     entry["accepted"].toBool(), entry["message"].toString()});
    }
    return feedback;
}

} // namespace refhost
