/*
 * Cleans and shortens text for file names, and tests whether a path is taken.
 */
#include "platform/FileName.h"

#include <QFileInfo>
#include <QList>

QString FileNamePart(const QString& text, qsizetype maxBytes)
{
    QString part;
    for (const char32_t code : text.toUcs4()) {
        QString character = QString::fromUcs4(&code, 1);
        if (QChar::category(code) == QChar::Other_Control || QStringView(uR"(/\:*?"<>|)").contains(character))
            character = "_";
        // Counts whole code points: with 5 bytes, "税务" keeps only "税".
        maxBytes -= character.toUtf8().size();
        if (maxBytes < 0)
            break;
        part += character;
    }
    return part;
}

bool IsTaken(const QString& path)
{
    const QFileInfo place(path);
    // exists() follows links, so a dangling one needs the second test.
    return place.exists() || place.isSymLink();
}
