#include "store/FrameScan.h"

#include <algorithm>
#include <cstring>
#include <limits>

const char* FileWindow::at(qint64 pos, qint64 count)
{
    if (count > kSize || pos < 0 || count > mLength - pos)
        return nullptr;
    if (mStart < 0 || pos < mStart || pos + count > mStart + mBuffer.size()) {
        mBuffer.resize(qMin(kSize, mLength - pos));
        mStream.setPosition(pos);
        const qint64 got = mStream.ReadInto(mBuffer.data(), mBuffer.size());
        if (got < count) {
            forget();
            return nullptr;
        }
        mBuffer.resize(got);
        mStart = pos;
        patch(mBuffer.data(), pos, got);
    }
    return mBuffer.constData() + (pos - mStart);
}

fw::MemoryBlock FileWindow::payload(qint64 pos, qint64 count)
{
    if (count <= kSize) {
        const char* p = at(pos, count);
        return p ? fw::MemoryBlock(p, count) : fw::MemoryBlock();
    }
    if (pos < 0 || count > mLength - pos)
        return fw::MemoryBlock();
    fw::MemoryBlock block(count);
    mStream.setPosition(pos);
    if (mStream.ReadInto(block.data(), count) != count)
        return fw::MemoryBlock();
    patch(block.data(), pos, count);
    return block;
}

qint64 FileWindow::nextData(qint64 pos) const
{
    qint64 data = qMin(mStream.NextData(pos), mLength);
    for (const Patch& p : mPatches)
        if (p.offset + p.bytes.size() > pos && p.offset < data)
            data = qMax(pos, p.offset);
    return data;
}

void FileWindow::patch(char* into, qint64 pos, qint64 count) const
{
    for (const Patch& p : mPatches) {
        const qint64 from = qMax(pos, p.offset);
        const qint64 to = qMin(pos + count, p.offset + p.bytes.size());
        if (from < to)
            std::memcpy(into + (from - pos), p.bytes.constData() + (from - p.offset), size_t(to - from));
    }
}

namespace {

// Codes are spelled as the program writes them: text that spells a word in
// other letters is no head.
bool sameCode(const char* code, const QByteArray& known)
{
    return std::memcmp(code, known.constData(), 4) == 0;
}

// Whether a head's length is four characters of text: typed text over a
// head, or a code word in text, and never a length that damage left.
bool textLength(const char* head)
{
    for (int i = 0; i < 4; ++i)
        if (quint8(head[i]) < 0x20 || quint8(head[i]) > 0x7e)
            return false;
    return true;
}

} // namespace

FrameScan::FrameScan(FileWindow& window, qint64 length, std::vector<KnownCode> known, bool canFree)
    : mWindow(window), mN(length), mKnown(std::move(known)), mCanFree(canFree)
{
    for (const KnownCode& k : mKnown)
        if (k.frameLength > 0)
            mAnchors.push_back(k);
    for (const KnownCode& a : mAnchors)
        if (std::find(mLengths.begin(), mLengths.end(), a.frameLength) == mLengths.end())
            mLengths.push_back(a.frameLength);
    std::sort(mLengths.begin(), mLengths.end());
}

void FrameScan::setLength(qint64 length)
{
    mN = length;
    mWindow.setLength(length);
}

const KnownCode* FrameScan::knownCode(const char* code) const
{
    for (const KnownCode& k : mKnown)
        if (sameCode(code, k.code))
            return &k;
    return nullptr;
}

FrameScan::Found FrameScan::at(qint64 pos, qint64 fixed, bool isFree)
{
    // Damage with nothing whole after it: the tail is cut there.
    const Found cut{Found::Damage, 0, -1, -1};
    const qint64 remaining = mN - pos;
    const char* head = remaining >= kFrameHead ? mWindow.at(pos, kFrameHead) : nullptr;
    if (!head)
        return cut;
    const qint64 length = lengthAt(head);
    const bool fits = length >= kFrameHead + 1 && length <= remaining;
    if (!mCanFree)
        return fits && (fixed == 0 || length - kFrameHead >= fixed) ? Found{Found::Frame, length, -1, -1} : cut;
    if (fixed > 0) {
        const qint64 own = fixed + kFrameHead;
        if (length == own && own <= remaining)
            return Found{Found::Frame, length, -1, -1};
        if (length > own && fits && longFrameStands(pos, own, length))
            return Found{Found::Frame, length, -1, -1};
        // A record's head (its code exact, its length no text) claims its
        // record's length: nothing inside it is a frame.
        if (claimAt(pos) != own)
            return damageAt(pos);
        // A cut write: the record's head with its length running past the
        // end.
        if (own > remaining)
            return cut;
        // A run starting inside that length, or frames inside it that run
        // up to exactly its end, show the head false: it claims nothing,
        // and reading resumes there.
        if (const qint64 inside = insideAt(pos, own); inside > 0)
            return Found{Found::Damage, 0, resumeAt(pos, inside), -1};
        // Its length alone is damaged where a run follows that length,
        // perhaps after one damaged frame. Otherwise the record is lost (its
        // bytes a free frame of its length) and damage follows it.
        if (lengthFollowed(pos, own, false, true))
            return Found{Found::DamagedLength, own, -1, -1};
        Found lost = damageAt(pos + own);
        lost.lost = pos + own;
        return lost;
    }
    if (isFree)
        return atFree(pos, length);
    return fits ? Found{Found::Frame, length, -1, -1} : damageAt(pos);
}

qint64 FrameScan::resumeAfter(qint64 pos)
{
    return mCanFree ? damageAt(pos).resume : -1;
}

// Damage at pos: reading resumes at the first run (or a shorter one that
// ends at one damaged frame).
FrameScan::Found FrameScan::damageAt(qint64 pos)
{
    return Found{Found::Damage, 0, resumeAt(pos, findResume(pos, mN, true)), -1};
}

// Where reading resumes after damage at pos, given the place found (-1:
// none): frames inside the damaged span that run up to exactly that place
// are kept too, as a later opening would find them inside the free frame
// the span becomes.
qint64 FrameScan::resumeAt(qint64 pos, qint64 found)
{
    if (found < 0)
        return found;
    const qint64 inside = chainToEnd(pos, found, true);
    return inside > 0 ? inside : found;
}

// A free frame at pos: a deleted record's frame, which keeps that record's
// length and bytes, or one that salvage made, which ends where reading
// resumed or at the file's end. Its length stands where its end is borne
// out (for a record's length, anything that may follow a record stands
// there) and no frames inside it run up to exactly that end. Otherwise it
// has the length of another record that frames follow (the shortest),
// written back; failing that, it is damage, and reading resumes at the
// frames inside it, at a run of whole frames starting inside it (or a
// little past its end, where a length cut by a few bytes leaves too few for
// a frame of their own), or where it would after damage there.
FrameScan::Found FrameScan::atFree(qint64 pos, qint64 length)
{
    const qint64 end = pos + length;
    const bool fits = length >= kFrameHead + 1 && length <= mN - pos;
    const bool recordLength = isFrameLength(length);
    const bool followed = fits && ((recordLength && followedAt(end)) || borneOutAt(end));
    // Frames inside that run up to exactly an end that nothing bears out
    // show nothing: typed text can spell one there.
    qint64 inside = followed ? chainToEnd(pos, end, !recordLength) : -1;
    if (followed && inside < 0)
        return Found{Found::Frame, length, -1, -1};
    // A record's length that fits may well be the frame's own, and the
    // damage lie after it: another is taken only where a whole frame
    // follows it.
    if (isFreeAt(pos))
        for (const qint64 other : mLengths)
            if (other != length && (!recordLength || !fits || stepAt(pos + other) > 0)
                && insideAt(pos, other) < 0 && lengthFollowed(pos, other, true))
                return Found{Found::DamagedLength, other, -1, -1};
    if (inside < 0 && fits)
        inside = findResume(pos, end + kFrameHead + 1);
    // A length that nothing bears out is damage even where nothing shows
    // the right one: a later opening, which meets whatever salvage left
    // at its end, must read it the same.
    return inside >= 0 ? Found{Found::Damage, 0, resumeAt(pos, inside), -1} : damageAt(pos);
}

// Whether what stands at the end of a frame bears its length out: the
// file's end, a torn tail, a record whose length alone is damaged, or a
// frame of a known code that something follows (a record's first bytes,
// its ID and the start of its text, can spell a head).
bool FrameScan::borneOutAt(qint64 end)
{
    return end == mN || tornTailAt(end) || damagedLengthAt(end) > 0 || followedFrameAt(end);
}

// Whether a whole frame of a known code starts at q and something follows
// it: one head in typed text can spell a frame, never more text after it.
bool FrameScan::followedFrameAt(qint64 q)
{
    const qint64 length = knownFrameAt(q);
    return length > 0 && followedAt(q + length);
}

// Whether a frame longer than its code's one length stands as it is: after
// that length no frame starts that ends inside it, no chain of frames
// inside it reaches its end, and its end is borne out. All of that lies
// inside it or at its end, where salvage leaves a frame or the file's end,
// so every opening answers alike.
bool FrameScan::longFrameStands(qint64 pos, qint64 own, qint64 length)
{
    const qint64 next = pos + own;
    const qint64 end = pos + length;
    const qint64 step = stepOrDamagedAt(next);
    if (step > 0 && next + step <= end)
        return false;
    return chainToEnd(pos, end) < 0 && borneOutAt(end);
}

// A frame cut off by the file's end, as a cut write leaves one: an append
// of a fixed-length record with its own length (a free frame is only ever
// written in place). With fewer than eight bytes left, a length that runs
// past the end where its bytes hold one.
bool FrameScan::tornTailAt(qint64 q)
{
    const qint64 left = mN - q;
    if (left <= 0)
        return false;
    if (left < 4)
        return true;
    const char* h = mWindow.at(q, qMin(left, kFrameHead));
    if (!h)
        return false;
    const qint64 length = lengthAt(h);
    if (left < kFrameHead)
        return length >= kFrameHead + 1 && length > left;
    const KnownCode* k = knownCode(h + 4);
    return k && k->frameLength > 0 && length == k->frameLength && length > left;
}

FrameScan::Run FrameScan::runFrom(qint64 q)
{
    constexpr int kFrames = 8;
    bool damagedSeen = false;
    for (int k = 0; k < kFrames; ++k) {
        if (q == mN)
            return Run{Run::FileEnd, q};
        if (tornTailAt(q))
            return Run{Run::TornTail, q};
        bool damaged = false;
        qint64 length = stepOrDamagedAt(q, &damaged);
        if (damaged) {
            // Another record whose length alone is damaged counts with its
            // one length; after the first, only where a frame follows it.
            if (damagedSeen && !followedAt(q + length))
                length = 0;
            damagedSeen = true;
        }
        if (length == 0)
            return Run{Run::Damage, q};
        q += length;
    }
    return Run{Run::Eight, q};
}

// Whether something that may stand after a record stands at q: the file's
// end, a torn tail, a frame that runs step over, or the head of a record or
// free frame whose length alone is damaged.
bool FrameScan::followedAt(qint64 q)
{
    return q == mN || tornTailAt(q) || stepAt(q) > 0 || damagedHeadAt(q) > 0 || isFreeAt(q);
}

// Whether the length of the free frame at q stands in a run: a deleted
// record's (a record's length) where anything that may follow a record
// follows it, any other (one salvage left) where a whole frame does that
// something follows in turn (a deleted job's text can spell one whole
// frame, and more text after it).
bool FrameScan::freeLengthStands(qint64 q, qint64 length)
{
    return isFrameLength(length) ? followedAt(q + length) : followedFrameAt(q + length);
}

// Whether a free frame's head stands at q (its length no text).
bool FrameScan::isFreeAt(qint64 q)
{
    const char* head = mWindow.at(q, kFrameHead);
    const KnownCode* k = head ? knownCode(head + 4) : nullptr;
    return k && k->frameLength == 0 && !textLength(head);
}

// The one length of a head at q whose length alone may be damaged: a
// record's of a fixed length, or a free frame's that nothing bears out; 0
// when it is neither.
qint64 FrameScan::damagedLengthOf(qint64 q)
{
    const qint64 own = damagedHeadAt(q);
    return own > 0 ? own : freeLengthAt(q);
}

// For a free frame's head at q whose own length is no record's that
// something follows, the first length of a record after which something
// follows; 0 when none fits, or its own stands.
qint64 FrameScan::freeLengthAt(qint64 q)
{
    if (!isFreeAt(q))
        return 0;
    const qint64 length = lengthAt(mWindow.at(q, kFrameHead));
    if (length >= kFrameHead + 1 && length <= mN - q && freeLengthStands(q, length))
        return 0;
    for (const qint64 other : mLengths)
        if (other != length && other <= mN - q && followedAt(q + other))
            return other;
    return 0;
}

// The length a claim at q has when its length field holds another and that
// one fits in the file; 0 otherwise.
qint64 FrameScan::damagedHeadAt(qint64 q)
{
    const qint64 own = claimAt(q);
    return own > 0 && own <= mN - q && lengthAt(mWindow.at(q, kFrameHead)) != own ? own : 0;
}

// The one length of a head at pos whose length alone is damaged: its code
// is of a fixed length, its length another (not text), and a run follows
// that one length; 0 otherwise.
qint64 FrameScan::damagedLengthAt(qint64 pos)
{
    const qint64 own = damagedHeadAt(pos);
    return own > 0 && lengthFollowed(pos, own) ? own : 0;
}

// Whether a run follows the length own of the frame at pos, perhaps ending
// at one damaged frame (with damagedNext, also one right after it), a torn
// frame or the file's end. A few bytes left show nothing. With frameAfter,
// at least one frame must follow it: the file's end alone shows nothing of
// a length that could be one of several.
bool FrameScan::lengthFollowed(qint64 pos, qint64 own, bool frameAfter, bool damagedNext)
{
    if (own > mN - pos)
        return false;
    const qint64 next = pos + own;
    const Run run = runFrom(next);
    if (run.end == next && (frameAfter || (run.stop == Run::TornTail && mN - next < kFrameHead)))
        return false;
    Search search;
    return run.stop != Run::Damage || ((run.end != next || damagedNext) && oneDamagedFrameAt(run.end, search));
}

// What inside the length own at pos shows it false: where a run starts
// inside it, or frames inside it that run up to exactly its end (where
// salvage leaves a frame, whatever lies there now); -1 when nothing does.
qint64 FrameScan::insideAt(qint64 pos, qint64 own)
{
    const qint64 run = findResume(pos, pos + own);
    return run > 0 ? run : chainToEnd(pos, pos + own);
}

// The length a head at q claims: a record's whose code it has, its length
// no text; 0 for any other head. No frame starts inside a claim.
qint64 FrameScan::claimAt(qint64 q)
{
    const char* h = mWindow.at(q, kFrameHead);
    const KnownCode* k = h && !textLength(h) ? knownCode(h + 4) : nullptr;
    return k ? k->frameLength : 0;
}

// The length of a record's frame whose head is h: a fixed-length code with
// that length, or a free frame with a record's length (a deleted record
// keeps its frame); 0 otherwise.
qint64 FrameScan::recordFrameLength(const char* h) const
{
    const qint64 length = lengthAt(h);
    if (!isFrameLength(length))
        return 0;
    const KnownCode* k = knownCode(h + 4);
    return k && (k->frameLength == length || k->frameLength == 0) ? length : 0;
}

// The length of a record's frame that starts at q and fits in the file; 0
// when none does.
qint64 FrameScan::anchorAt(qint64 q)
{
    const char* h = mWindow.at(q, kFrameHead);
    const qint64 length = h ? recordFrameLength(h) : 0;
    return length <= mN - q ? length : 0;
}

// The length of a frame that reading takes as it is at q: a length that
// fits in the file, and for a code of a fixed length that length; 0 when
// none starts there. Codes the document does not know are frames to
// reading, whatever their bytes; known tells whether the document knows it.
qint64 FrameScan::frameAt(qint64 q, bool* known)
{
    const char* h = mWindow.at(q, kFrameHead);
    if (!h)
        return 0;
    const qint64 length = lengthAt(h);
    if (length < kFrameHead + 1 || length > mN - q)
        return 0;
    const KnownCode* k = knownCode(h + 4);
    if (known)
        *known = k != nullptr;
    return !k || k->frameLength == 0 || length == k->frameLength ? length : 0;
}

// The length of a whole frame of a known code at q, as the program writes
// them; 0 when none starts there.
qint64 FrameScan::knownFrameAt(qint64 q)
{
    bool known = false;
    const qint64 length = frameAt(q, &known);
    return known ? length : 0;
}

// What a run steps over at q: a whole frame of a known code, or a record
// whose code alone is damaged (one byte of it), which reading keeps as a
// frame it does not know; 0 otherwise. A text's last letter and the zeros
// after it can spell a record's length, but not a code one byte off.
qint64 FrameScan::stepAt(qint64 q)
{
    if (const qint64 length = knownFrameAt(q); length > 0)
        return length;
    const char* h = mWindow.at(q, kFrameHead);
    if (!h || knownCode(h + 4))
        return 0;
    const qint64 length = lengthAt(h);
    if (length > mN - q)
        return 0;
    for (const KnownCode& a : mAnchors) {
        int differ = 0;
        for (int i = 0; i < 4; ++i)
            differ += h[4 + i] != a.code[i];
        if (a.frameLength == length && differ == 1)
            return length;
    }
    return 0;
}

// The first R, from <= R < limit, with one of the known codes at R + 4;
// -1 when there is none. Holes hold no frames and are not read.
qint64 FrameScan::nextAnchor(qint64 from, qint64 limit)
{
    // A code at R + 4 lies wholly before limit + 8.
    const qint64 searchEnd = qMin(mN, limit + kFrameHead);
    for (qint64 chunk = from + 4; chunk + 4 <= searchEnd;) {
        // A long stretch jumps to the next data.
        if (searchEnd - chunk > FileWindow::kSize)
            chunk = qMax(chunk, mWindow.nextData(chunk));
        if (chunk + 4 > searchEnd)
            break;
        const qint64 size = qMin(FileWindow::kSize, searchEnd - chunk);
        const char* p = mWindow.at(chunk, size);
        if (!p)
            return -1;
        qint64 best = -1;
        for (const KnownCode& k : mKnown) {
            const void* hit = ::memmem(p, size_t(size), k.code.constData(), 4);
            if (hit) {
                const qint64 at = static_cast<const char*>(hit) - p;
                if (best < 0 || at < best)
                    best = at;
            }
        }
        if (best >= 0) {
            const qint64 r = chunk + best - 4;
            return r < limit ? r : -1;
        }
        if (chunk + size >= searchEnd)
            break;
        chunk += size - 3;
    }
    return -1;
}

bool FrameScan::isFrameLength(qint64 length) const
{
    return std::find(mLengths.begin(), mLengths.end(), length) != mLengths.end();
}

// Whether the damage at d is one damaged frame: no whole frame starts there,
// and the next full run starts one fixed frame length on (or the file
// ends there, or at a torn tail at d). Damage that spans more than that
// proves nothing of the frames before it: typed text in a deleted record
// can read as one whole frame and more text.
bool FrameScan::oneDamagedFrameAt(qint64 d, Search& search)
{
    if (frameAt(d) > 0)
        return false;
    if (search.from < 0 || d < search.from || (search.found >= 0 && d + kFrameHead + 1 > search.found)) {
        search.from = d;
        search.found = findResume(d, mN);
    }
    if (search.found > 0)
        return isFrameLength(search.found - d);
    return isFrameLength(mN - d) || tornTailAt(d);
}

// Where reading may resume after damage at damageAt: the first position R,
// damageAt + 9 <= R < limit, where a run starts (an anchor and whole frames
// after it), or one record's length on (the damage that record's frame)
// a record or free frame whose length alone is damaged with a run after
// it; with shortRuns also where a shorter such run ends at one damaged
// frame (away from that place, after at least one whole frame). -1 when
// there is none.
qint64 FrameScan::findResume(qint64 damageAt, qint64 limit, bool shortRuns)
{
    Search search;
    const auto resumesAt = [&](qint64 r, bool oneFrameOn) {
        qint64 length = anchorAt(r);
        const bool anchor = length > 0;
        if (!anchor && oneFrameOn)
            length = damagedLengthOf(r);
        if (length == 0)
            return false;
        const Run run = runFrom(r + length);
        if (run.stop != Run::Damage)
            return true;
        // A shorter run that ends at one damaged frame: after a whole frame
        // at an anchor one record's length on, else after at least one
        // whole frame, as a fake head in text has none (what follows it is
        // more text).
        return shortRuns && ((oneFrameOn && anchor) || run.end > r + length) && oneDamagedFrameAt(run.end, search);
    };
    std::vector<qint64> oneFrameOn;
    for (const qint64 length : mLengths)
        if (damageAt + length < limit)
            oneFrameOn.push_back(damageAt + length);
    size_t next = 0;
    for (qint64 r = nextAnchor(damageAt + kFrameHead + 1, limit);;) {
        const bool offset = next < oneFrameOn.size() && (r < 0 || oneFrameOn[next] <= r);
        const qint64 at = offset ? oneFrameOn[next++] : r;
        if (at < 0)
            return -1;
        if (at == r)
            r = nextAnchor(r + 1, limit);
        if (resumesAt(at, offset))
            return at;
    }
}

// A step over a frame, or over a record or free frame whose length alone is
// damaged with the length it can have (a free frame's own where a frame
// follows it).
qint64 FrameScan::stepOrDamagedAt(qint64 q, bool* damaged)
{
    const qint64 length = stepAt(q);
    if (length > 0 && !isFreeAt(q))
        return length;
    if (length > 0 && freeLengthStands(q, length))
        return length;
    const qint64 one = damagedLengthOf(q);
    if (damaged)
        *damaged = one > 0;
    return one;
}

// The frame starts of one chain of frames before end, walked forward as far
// as asked.
class FrameScan::ChainCursor {
public:
    ChainCursor(FrameScan& scan, qint64 end) : mScan(scan), mEnd(end) {}
    void startAt(qint64 at) { mAt = at; }
    // Moves to the chain's first frame start at or after q; whether q is one.
    bool reaches(qint64 q)
    {
        while (mAt >= 0 && mAt < q) {
            const qint64 length = mScan.stepOrDamagedAt(mAt);
            mAt = length > 0 && mAt + length < mEnd ? mAt + length : -1;
        }
        return mAt == q;
    }

private:
    FrameScan& mScan;
    qint64 mEnd;
    qint64 mAt = -1;
};

// A chain that fell short is walked once: a later start on it, or a walk
// that joins it, falls short as well.
qint64 FrameScan::chainToEnd(qint64 pos, qint64 end, bool damagedStart)
{
    // Only what lies inside counts: it is read as if the file ended there,
    // so that what salvage later does after it changes no answer.
    struct Inside {
        Inside(qint64& n, qint64 end) : n(n), was(n) { n = end; }
        ~Inside() { n = was; }
        qint64& n;
        qint64 was;
    } inside(mN, end);
    // A record whose own length is damaged too, one record's length in.
    qint64 first = -1;
    for (const qint64 length : mLengths) {
        qint64 q = pos + length;
        const qint64 one = damagedStart && q < end ? damagedLengthOf(q) : 0;
        if (one == 0)
            continue;
        q += one;
        for (qint64 step = 1; q < end && step > 0; q += step)
            step = stepOrDamagedAt(q);
        if (q == end) {
            first = pos + length;
            break;
        }
    }
    ChainCursor shortChain(*this, end);
    qint64 shortReach = -1;
    // Where a chain walked into a frame that runs past end with its own
    // length: nothing after its start is a frame, whatever text there
    // spells one that ends at end.
    qint64 crossedAt = end;
    qint64 claimEnd = pos;
    for (qint64 r = nextAnchor(pos + kFrameHead + 1, first > 0 ? first : end); r >= 0 && r <= crossedAt;
         r = nextAnchor(r + 1, first > 0 ? first : end)) {
        if (r < claimEnd)
            continue;
        claimEnd = qMax(claimEnd, r + claimAt(r));
        if (shortChain.reaches(r))
            continue;
        if (anchorAt(r) == 0) {
            crossedAt = qMin(crossedAt, crossingAt(r, end));
            continue;
        }
        ChainCursor joined = shortChain;
        bool joins = false;
        qint64 q = r;
        while (q < end) {
            joins = joined.reaches(q);
            const qint64 length = joins ? 0 : stepOrDamagedAt(q);
            if (length == 0)
                break;
            q += length;
        }
        if (q == end)
            return r;
        if (!joins)
            crossedAt = qMin(crossedAt, crossingAt(q, end));
        if (!joins && q > shortReach) {
            shortChain.startAt(r);
            shortReach = q;
        }
    }
    return first;
}

// q when a record's frame, or a claim, starts there and runs past end; end
// otherwise. Its head lies before end, and only that is read.
qint64 FrameScan::crossingAt(qint64 q, qint64 end)
{
    const char* h = q + kFrameHead <= end ? mWindow.at(q, kFrameHead) : nullptr;
    return h && q + qMax(recordFrameLength(h), claimAt(q)) > end ? q : end;
}

Patch FrameScan::frameHead(qint64 at, qint64 length, const char* code)
{
    QByteArray head(kFrameHead, Qt::Uninitialized);
    qToLittleEndian<qint32>(qint32(length), head.data());
    std::memcpy(head.data() + 4, code, 4);
    return Patch{at, head};
}

std::vector<Patch> FrameScan::freeFrameHeads(qint64 from, qint64 to)
{
    constexpr qint64 kLongest = std::numeric_limits<qint32>::max();
    std::vector<Patch> heads;
    for (qint64 at = from; at < to;) {
        qint64 length = qMin(to - at, kLongest);
        if (to - at - length > 0 && to - at - length <= kFrameHead)
            length -= kFrameHead + 1;
        heads.push_back(frameHead(at, length, "FREE"));
        at += length;
    }
    return heads;
}
