#pragma once

#include <QColor>
#include <QFont>

/// A colour as hosts pass it: blue in the third byte, green in the second, red in the first.
using TColor = int;

constexpr QColor FromBgr(TColor bgr)
{
    return QColor(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF);
}

inline constexpr QColor clWhite = FromBgr(16777215);
inline constexpr QColor clBlack = FromBgr(0);
inline constexpr QColor clRed = FromBgr(255);
inline constexpr QColor clBtnFace = FromBgr(15790320);
inline constexpr QColor clBtnShadow = FromBgr(10526880);
inline constexpr QColor clGrayText = FromBgr(7171437);
inline constexpr QColor clHighlight = FromBgr(11827766);
inline constexpr QColor clLightHighlight = FromBgr(16313308);
inline constexpr QColor clGridLine = FromBgr(14737632);
inline constexpr QColor clControlBorder = FromBgr(13421772);

/// 宋体 and 微软雅黑 by their height in pixels. Noto CJK stands in where they are not installed.
QFont SongFont(int pixels);
QFont YaHeiFont(int pixels);

/// Sets up those substitutes, also for fonts that a form definition names. Every form does this.
void InstallFontSubstitutes();
