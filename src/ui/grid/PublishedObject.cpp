/*
 * Prepares written values for `FromVariant`: 0 for missing numbers, shorter texts for limited
 * ones.
 */
#include "ui/grid/PublishedObject.h"

TVariant detail::NumberOrZero(const TVariant& value, WriteTarget target, bool wholeNumber)
{
    const bool blank = wholeNumber && target == WriteTarget::Storage && value == TVariant(QString());
    return VarIsNull(value) || blank ? TVariant(0) : value;
}

GbkText detail::CutToBytes(const QString& text, int maxBytes)
{
    // Bounds the loop, which encodes the whole text again at every step.
    QString kept = text.left(2 * maxBytes);
    while (GbkText(kept).Bytes().size() > maxBytes)
        kept.chop(1);
    return GbkText(kept);
}
