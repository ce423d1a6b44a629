#include "platform/Look.h"

namespace {

QFont PixelFont(const QString& family, int pixels)
{
    InstallFontSubstitutes();
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

QFont SongFont(int pixels)
{
    return PixelFont("宋体", pixels);
}

QFont YaHeiFont(int pixels)
{
    return PixelFont("微软雅黑", pixels);
}

void InstallFontSubstitutes()
{
    for (const char* family : {"宋体", "微软雅黑"})
        QFont::insertSubstitution(family, "Noto Sans CJK SC");
}
