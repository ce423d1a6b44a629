/*
 * Makes file name parts out of text, and replaces a file's content entirely or not at all.
 */
#include "platform/Files.h"

#include "platform/Exception.h"

#include <QSaveFile>

QString FileNamePart(const QString& text, qsizetype maxBytes)
{
    QString part;
    for (const char32_t code : text.toUcs4()) {
        QString character = QString::fromUcs4(&code, 1);
        if (QChar::category(code) == QChar::Other_Control || QStringView(uR"(/\:*?"<>|)").contains(character))
            character = "_";
        maxBytes -= character.toUtf8().size();
        if (maxBytes < 0)
            break;
        part += character;
    }
    return part;
}

void WriteWholeFile(const QString& path, const QByteArray& content)
{
    // Writes go to a temporary file that the commit renames over the target; after a throw the old
    // content stays, because the destructor discards the temporary.
    QSaveFile file(path);
    // The commit flushes too, but does not notice when that fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush() || !file.commit())
        throw Exception(file.errorString());
}
