/*
 * Measures text in UTF-8 bytes and cuts an insertion to fit a character and byte limit. Utf8Size
 * sizes each UTF-16 unit by its range, and a valid surrogate pair counts as one 4-byte character.
 * Fit compares the room left after base with what inserted needs; when it does not fit, it walks
 * grapheme boundaries and keeps the longest prefix of whole clusters.
 */
#include "fw/ui/InputLimit.h"

#include <QTextBoundaryFinder>

namespace fw {

qsizetype Utf8Size(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                 && QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else
            n += 3; // a lone surrogate is written as U+FFFD
    }
    return n;
}

QString InputLimit::Fit(const QString& inserted, QStringView base) const
{
    // A zero limit gives exactly the room inserted needs, so that limit always passes the test
    // below; e.g. maxChars 10 with an 8-character base leaves room for 2.
    qsizetype roomChars = maxChars > 0 ? maxChars - base.size() : inserted.size();
    qsizetype roomBytes = maxBytes > 0 ? maxBytes - Utf8Size(base) : Utf8Size(inserted);
    if (roomChars >= inserted.size() && roomBytes >= Utf8Size(inserted))
        return inserted;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, inserted);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // toNextBoundary answers -1 past the end, which stops the loop; each step adds only the bytes
    // of the one new cluster to the running total.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        const qsizetype b = bytes + Utf8Size(QStringView(inserted).mid(kept, at - kept));
        if (at > roomChars || b > roomBytes)
            break;
        kept = at;
        bytes = b;
    }
    return inserted.left(kept);
}

} // namespace fw
