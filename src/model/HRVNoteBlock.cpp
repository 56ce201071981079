/*
 * Maps a note's text onto a 280-byte payload: Commit writes the text slot at 24, Rollback reads it
 * back, and hasBeenChanged compares the two.
 */
#include "model/HRVNoteBlock.h"

#include "model/TextSlot.h"
#include "store/HRVDocumentManager.h"

namespace {
constexpr qint64 kTextOffset = 24;
constexpr qint64 kTextSlot = 256;
} // namespace

void HRVNoteBlock::Open()
{
    Data = HRVDocumentManager::HRVNewMemoryBlock(kPayloadSize);
    // The note's ID is kept at payload offset 0, ahead of the reserved bytes 4..23.
    BlockIDLocation = 0;
}

void HRVNoteBlock::Commit()
{
    TextSlot::Write(Data, kTextOffset, kTextSlot, Text);
}

void HRVNoteBlock::Rollback()
{
    Text = TextSlot::Read(Data, kTextOffset, kTextSlot);
}

bool HRVNoteBlock::hasBeenChanged()
{
    // Exact: an edit that only changes letter case is still an edit.
    return TextSlot::Read(Data, kTextOffset, kTextSlot) != Text;
}

QString HRVNoteBlock::ProvideType()
{
    static const QString type(kType);
    return type;
}
