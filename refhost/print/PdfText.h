#pragma once

#include <QRawFont>
#include <QStringList>

namespace refhost {

/// Rewrites the text of the PDF file so that each glyph reads as the character that was drawn with it. `drawnTexts`
/// are the texts that were drawn, in their order, and `drawingFonts` the fonts that drew them. Each run of glyphs is
/// paired with the text that it shows; a glyph then means the character that the runs drew with it. Where the file
/// draws several characters with one glyph, a run that shows another than the glyph's own is marked with its text. A
/// radical or a compatibility ideograph reads as its ordinary ideograph. A text that left no run, or a run that fits no
/// text, changes no other glyph's name; such a run reads as the one character of the texts that its font draws with
/// each glyph, or as the writer named the glyph.
void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts, const QList<QRawFont>& drawingFonts);

} // namespace refhost
