#pragma once

#include <QStringList>

namespace refhost {

/// Rewrites the character maps of the PDF file's fonts so that each glyph means the character that was drawn with
/// it, where the file would otherwise name another one or none: one of two characters that share a glyph, or any
/// character outside the Basic Multilingual Plane. `drawnTexts` are the texts that were drawn, in their order. A text
/// that left no run, or a run that fits no text, stops no other from being mapped; a glyph keeps the file's name
/// where the texts do not tell one character for it.
void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts);

} // namespace refhost
