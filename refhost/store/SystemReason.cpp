#include "refhost/store/SystemReason.h"

#include "platform/Text.h"

#include <cerrno>
#include <sys/stat.h>

namespace refhost {

QString SystemReason(int error)
{
    static const struct {
        int error;
        const char* text;
    } Reasons[] = {
        {EPERM, "系统不允许这项操作"},
        {ENOENT, "没有这个文件或文件夹"},
        {EIO, "读写磁盘时出错"},
        {ENXIO, "没有这个设备，或它未连接"},
        {EACCES, "当前用户没有权限"},
        {EBUSY, "它正被占用"},
        {EEXIST, "已有同名的文件或文件夹"},
        {EXDEV, "不能在不同的磁盘之间移动"},
        {ENODEV, "没有这个设备"},
        {ENOTDIR, "路径中有一项不是文件夹"},
        {EISDIR, "它是文件夹"},
        {EINVAL, "这项操作不适用于它"},
        {ENFILE, "系统打开的文件过多"},
        {EMFILE, "本程序打开的文件过多"},
        {ETXTBSY, "它正被执行"},
        {EFBIG, "文件过大"},
        {ENOSPC, "磁盘已满"},
        {EROFS, "它所在的磁盘是只读的"},
        {EMLINK, "链接过多"},
        {ENAMETOOLONG, "名称过长"},
        {ENOLCK, "系统没有可用的锁"},
        {ENOTEMPTY, "文件夹不是空的"},
        {ELOOP, "链接层层相指，过多或成环"},
        {EAGAIN, "资源暂时不可用"},
        {ENOMEM, "内存不足"},
        {EINTR, "操作被中断"},
        {EDQUOT, "已超出当前用户的磁盘配额"},
        {ESTALE, "网络磁盘上的文件已失效"},
        {EOPNOTSUPP, "它所在的文件系统不支持这项操作"},
        {ENOTCONN, "它所在的网络磁盘或外接磁盘未连接"},
        {ETIMEDOUT, "连接超时"},
    };
    for (const auto& [number, text] : Reasons) {
        if (number == error)
            return text;
    }
    return Format("系统错误（错误号 %d）", error);
}

QString KindOfFile(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "普通文件";
    case S_IFDIR:
        return "文件夹";
    case S_IFIFO:
        return "命名管道";
    case S_IFCHR:
    case S_IFBLK:
        return "设备";
    case S_IFSOCK:
        return "套接字";
    case S_IFLNK:
        return "链接";
    default:
        return "特殊文件";
    }
}

} // namespace refhost
