// Before Qt, whose macro `signals` is a member's name in GLib.
#include <gsf/gsf.h>
#include <zlib.h>

#include "refhost/workbook/Container.h"

#include <QFile>
#include <QtEndian>

namespace refhost {

namespace {

constexpr qint64 MaxFileSize = 32 << 20;
constexpr qint64 MaxMemberSize = 64 << 20;
constexpr char WorkbookStream[] = "Workbook";

template <class Object>
using Gsf = std::unique_ptr<Object, GsfRelease>;

// The container reads from `file` for as long as it lives.
Gsf<GsfInfile> OpenContainer(const QByteArray& file, GsfInfile* (*open)(GsfInput*, GError**))
{
    const Gsf<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), file.size(), false));
    Gsf<GsfInfile> container(open(input.get(), nullptr));
    if (!container)
        throw DamagedWorkbook();
    return container;
}

Gsf<GsfInput> FindMember(GsfInfile* root, const QString& path)
{
    Gsf<GsfInput> member(GSF_INPUT(g_object_ref(root)));
    for (const QString& name : path.split('/')) {
        if (!member || gsf_infile_num_children(GSF_INFILE(member.get())) <= 0)
            return nullptr;
        member.reset(gsf_infile_child_by_name(GSF_INFILE(member.get()), name.toUtf8().constData()));
    }
    return member;
}

// In pieces, so that memory follows the data that are really there and not the size that the file claims.
QByteArray ReadMember(const Gsf<GsfInput>& member)
{
    if (!member)
        throw DamagedWorkbook();
    QByteArray content;
    while (const gsf_off_t size = std::min<gsf_off_t>(gsf_input_remaining(member.get()), 1 << 16)) {
        const guint8* piece = size > 0 ? gsf_input_read(member.get(), size, nullptr) : nullptr;
        if (!piece)
            throw DamagedWorkbook();
        if (content.size() + size > MaxMemberSize)
            throw TooLargeWorkbook();
        content.append(reinterpret_cast<const char*>(piece), size);
    }
    return content;
}

// libgsf neither checks a member's checksum nor tells it, and a damaged member may well unpack to other digits.
bool DirectoryListsChecksum(const QByteArray& archive, const QByteArray& name, quint32 checksum)
{
    constexpr char signature[] = "PK\1\2";
    constexpr qsizetype checksumOffset = 16;
    constexpr qsizetype nameOffset = 46;
    for (qsizetype entry = archive.indexOf(signature); entry >= 0 && entry + nameOffset < archive.size();
         entry = archive.indexOf(signature, entry + 1)) {
        if (QByteArrayView(archive).sliced(entry + nameOffset).startsWith(name) &&
            qFromLittleEndian<quint32>(archive.data() + entry + checksumOffset) == checksum)
            return true;
    }
    return false;
}

} // namespace

void GsfRelease::operator()(void* object) const
{
    g_object_unref(object);
}

Exception NotAWorkbook()
{
    return Exception("该文件不是Excel工作簿（.xls或.xlsx）。");
}

Exception DamagedWorkbook()
{
    return Exception("文件不完整或已损坏。");
}

Exception EncryptedWorkbook()
{
    return Exception("文件已加密，请先取消密码。");
}

Exception TooLargeWorkbook()
{
    return Exception("文件过大，请拆分为几个文件。");
}

QByteArray ReadWorkbookFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("无法打开文件：" + file.errorString());
    if (file.size() > MaxFileSize)
        throw TooLargeWorkbook();
    const QByteArray content = file.read(file.size());
    if (file.error() != QFile::NoError)
        throw Exception("无法读取文件：" + file.errorString());
    return content;
}

QByteArray UnpackWorkbookStream(const QByteArray& file)
{
    if (!file.startsWith("\xD0\xCF\x11\xE0"))
        throw NotAWorkbook();
    const Gsf<GsfInfile> root = OpenContainer(file, gsf_infile_msole_new);
    for (const char* name : {WorkbookStream, "WORKBOOK"}) {
        if (const Gsf<GsfInput> stream = FindMember(root.get(), name))
            return ReadMember(stream);
    }
    if (FindMember(root.get(), "EncryptedPackage"))
        throw EncryptedWorkbook();
    if (FindMember(root.get(), "Book"))
        throw Exception("文件格式过旧，请另存为Excel 97或更新的格式。");
    throw Exception("文件已损坏，或不是Excel工作簿。");
}

QByteArray PackWorkbookStream(const QByteArray& stream)
{
    const Gsf<GsfOutput> memory(gsf_output_memory_new());
    const Gsf<GsfOutfile> root(gsf_outfile_msole_new(memory.get()));
    const Gsf<GsfOutput> member(gsf_outfile_new_child(root.get(), WorkbookStream, false));
    if (!gsf_output_write(member.get(), stream.size(), reinterpret_cast<const guint8*>(stream.data())) ||
        !gsf_output_close(member.get()) || !gsf_output_close(GSF_OUTPUT(root.get())))
        throw Exception("无法生成工作簿。");
    return QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()))),
                      gsf_output_size(memory.get()));
}

ZipArchive::ZipArchive(const QByteArray& file) : m_file(file), m_root(OpenContainer(m_file, gsf_infile_zip_new)) {}

bool ZipArchive::Contains(const QString& path) const
{
    return FindMember(m_root.get(), path) != nullptr;
}

QByteArray ZipArchive::Read(const QString& path) const
{
    const QByteArray content = ReadMember(FindMember(m_root.get(), path));
    const quint32 checksum = crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size()));
    if (!DirectoryListsChecksum(m_file, path.toUtf8(), checksum))
        throw DamagedWorkbook();
    return content;
}

} // namespace refhost
