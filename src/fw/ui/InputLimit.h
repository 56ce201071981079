#pragma once

#include <QString>
#include <QStringView>

namespace fw {

// The most characters and UTF-8 bytes a text control takes from the user
// (0: no limit). Text that does not fit is cut between whole characters
// (grapheme clusters), so an accent or an emoji is never split.
struct InputLimit {
    int maxChars = 0;
    int maxBytes = 0;

    bool Active() const { return maxChars > 0 || maxBytes > 0; }
    // The longest start of inserted that keeps base plus it within the
    // limits; empty when base alone is at or beyond them.
    QString Fit(const QString& inserted, QStringView base) const;
};

qsizetype Utf8Size(QStringView text);

} // namespace fw
