/*
 * Keeps a list of phrases that compare without regard to letter case, in one shared array, and
 * answers completion requests from it. addPhrase, removePhrase and reset change that array in
 * place, and ICAutoComplete_guessList hands out the same array, so whoever holds it sees every
 * later change. ICAutoComplete_hintForText reads the array and remembers the index of its last hit
 * in mLastIndex.
 */
#include "controls/fields/ICAutoCompleteList.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/TextFunctions.h"

ICAutoCompleteList::ICAutoCompleteList()
    : mPhrases(std::make_shared<QStringList>())
{
}

bool ICAutoCompleteList::PhraseStartsWith(const QString& phrase, const QString& text)
{
    // A phrase shorter than the text cannot start with it: "ab" with text "abc" fails here.
    if (phrase.size() < text.size())
        return false;
    return fw::TextEquals(phrase.left(text.size()), text);
}

void ICAutoCompleteList::addPhrase(const QString& phrase)
{
    for (const QString& p : *mPhrases) {
        fw::BackgroundTask();
        if (fw::TextEquals(p, phrase))
            return;
    }
    mPhrases->append(phrase);
}

std::shared_ptr<QStringList> ICAutoCompleteList::ICAutoComplete_guessList()
{
    return mPhrases;
}

QString ICAutoCompleteList::ICAutoComplete_hintForText(const QString& text)
{
    // The holder of the guess list may have changed the array since the
    // index was set, so it is checked before every use.
    if (mLastIndex >= 0 && mLastIndex < mPhrases->size()
        && PhraseStartsWith(mPhrases->at(mLastIndex), text))
        return mPhrases->at(mLastIndex);

    for (qsizetype i = 0; i < mPhrases->size(); ++i) {
        fw::BackgroundTask();
        if (PhraseStartsWith(mPhrases->at(i), text)) {
            // Remembered only on a hit found by the scan, so the next call tries this phrase
            // first.
            mLastIndex = i;
            return mPhrases->at(i);
        }
    }
    return QString();
}

void ICAutoCompleteList::removePhrase(const QString& phrase)
{
    for (qsizetype i = 0; i < mPhrases->size(); ++i) {
        fw::BackgroundTask();
        if (fw::TextEquals(mPhrases->at(i), phrase)) {
            mPhrases->removeAt(i);
            return;
        }
    }
}

void ICAutoCompleteList::reset()
{
    // Cleared in place rather than replaced, so a guess box holding this array empties with it.
    mPhrases->clear();
}
