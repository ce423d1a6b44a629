#pragma once

#include <QStringList>

namespace refhost {

/// Rewrites the character maps of the PDF file's fonts so that each glyph means the character that was drawn with
/// it, where the file would otherwise name another one or none: one of two characters that share a glyph, or any
/// character outside the Basic Multilingual Plane. `drawnTexts` are the texts of the file's text runs in the order in
/// which they were drawn. A file that does not fit them is left as it is.
void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts);

} // namespace refhost
