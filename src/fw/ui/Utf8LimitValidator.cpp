/*
 * Trims only the text an edit inserted, so a QLineEdit's text keeps within the byte limit. Any
 * edit that passes, has no limit, fits, or does not grow the text in UTF-8 bytes is accepted
 * whole.
 */
#include "fw/ui/Utf8LimitValidator.h"

#include <algorithm>

namespace fw {

QValidator::State Utf8LimitValidator::validate(QString& input, int& pos) const
{
    const QString& old = mAccepted;
    if (mPassing || mLimit.maxBytes <= 0 || Utf8Size(input) <= mLimit.maxBytes
        || Utf8Size(input) <= Utf8Size(old)) {
        mAccepted = input;
        return Acceptable;
    }
    // Find what the edit inserted. The caret stands right after it, so
    // the text behind the caret is the old text's tail.
    qsizetype from = 0;
    qsizetype to = 0;
    const qsizetype tail = input.size() - pos;
    // When the text behind the caret equals the old tail, the insertion runs from the first
    // difference to the caret. For example, old "abcd" becomes "abXYcd" with pos 4: tail "cd"
    // matches, from stops at 2, and inserted is "XY".
    if (pos >= 0 && pos <= input.size() && tail <= old.size()
        && QStringView(input).right(tail) == QStringView(old).right(tail)) {
        const qsizetype limit = std::min<qsizetype>(pos, old.size() - tail);
        while (from < limit && input[from] == old[from])
            ++from;
        to = pos;
    } else {
        // Otherwise the insertion is what lies between the longest common prefix and suffix.
        const qsizetype common = std::min(input.size(), old.size());
        while (from < common && input[from] == old[from])
            ++from;
        qsizetype back = 0;
        while (back < common - from && input[input.size() - 1 - back] == old[old.size() - 1 - back])
            ++back;
        to = input.size() - back;
    }
    const QString inserted = input.mid(from, to - from);
    const QString base = input.left(from) + input.mid(to);
    const QString kept = mLimit.Fit(inserted, base);
    input = input.left(from) + kept + input.mid(to);
    pos = int(from + kept.size());
    mAccepted = input;
    return Acceptable;
}

} // namespace fw
