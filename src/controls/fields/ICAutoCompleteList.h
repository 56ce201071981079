#pragma once

#include "controls/fields/ICAutoCompleteDataSource.h"
#include "controls/fields/ICAutoCompleteDataSourceGuessList.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// An ordered list of phrases that completes typed text. It remembers the
// phrase it found last and tries that one first, so typing on within a
// phrase costs one comparison and the suggestion does not jump back to an
// earlier phrase while the typed text still fits the current one.
// Phrases compare without regard to letter case.
class ICAutoCompleteList : public ICAutoCompleteDataSource,
                           public ICAutoCompleteDataSourceGuessList {
public:
    ICAutoCompleteList();
    ~ICAutoCompleteList() override = default;

    // Appends the phrase unless an equal one (ignoring case) is there.
    virtual void addPhrase(const QString& phrase);
    // The list's own array, not a copy.
    std::shared_ptr<QStringList> ICAutoComplete_guessList() override;
    QString ICAutoComplete_hintForText(const QString& text) override;
    // Removes the first phrase equal to the argument, if any.
    virtual void removePhrase(const QString& phrase);
    // Empties the array in place.
    virtual void reset();

    // True when the first Len(text) characters of phrase equal text.
    static bool PhraseStartsWith(const QString& phrase, const QString& text);

private:
    std::shared_ptr<QStringList> mPhrases;
    std::int64_t mLastIndex = 0;
};
