#pragma once

#include "platform/Exception.h"

#include <QByteArray>

#include <memory>

struct _GsfInfile;

// The two containers of a workbook: the compound file of an .xls and the zip archive of an .xlsx. Every failure is an
// `Exception` with the reason for the user.
namespace refhost {

Exception NotAWorkbook();
Exception DamagedWorkbook();
Exception EncryptedWorkbook();
Exception TooLargeWorkbook();

QByteArray ReadWorkbookFile(const QString& path);

/// The stream of records inside a compound file, and a compound file around such a stream.
QByteArray UnpackWorkbookStream(const QByteArray& file);
QByteArray PackWorkbookStream(const QByteArray& stream);

struct GsfRelease {
    void operator()(void* object) const;
};

class ZipArchive
{
public:
    explicit ZipArchive(const QByteArray& file);

    bool Contains(const QString& path) const;
    /// The member's content, which has been checked against its checksum.
    QByteArray Read(const QString& path) const;

private:
    const QByteArray m_file;
    std::unique_ptr<_GsfInfile, GsfRelease> m_root;
};

} // namespace refhost
