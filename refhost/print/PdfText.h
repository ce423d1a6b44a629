#pragma once

#include <QRawFont>
#include <QStringList>

namespace refhost {

/// Rewrites the character maps of the PDF file's fonts so that each glyph means the character that was drawn with it.
/// Where a font draws several characters with one glyph, the glyph means the ordinary one: the unified ideograph that
/// `drawingFonts` draw with it rather than a radical or a compatibility form. A glyph that the file leaves unnamed, one
/// of a character outside the Basic Multilingual Plane, is named from `drawnTexts`, the texts that were drawn, in their
/// order. A text that left no run, or a run that fits no text, changes no other glyph's name; a glyph stays unnamed
/// where the texts do not tell one character for it.
void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts, const QList<QRawFont>& drawingFonts);

} // namespace refhost
