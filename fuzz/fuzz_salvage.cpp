// Salvage on files laid out as the program lays out its data file: entries,
// timers, notes, jobs and view settings, some deleted (free frames that keep
// their bytes), jobs whose typed text reads as frame heads where the label's
// padding makes a length, and up to three damaged spots: lengths with their
// codes intact (of records and of free frames), text over a head, spans of
// random bytes; and up to two codes with one byte changed. Entries name live
// jobs and notes, so that a job or note whose head or code is damaged may
// come back. The input picks the layout and the damage; the bytes come from
// a generator it seeds. Checked, or the target aborts:
//  - no record appears that was not written, at its place with its bytes;
//  - where every damaged spot is a length with its code intact, or the code
//    of a job or note that an entry names, every record is kept and its head
//    is whole again (unless a free frame's length became another record's,
//    which reads as that record's free frame, or a length became four
//    characters of text, text over a head);
//  - the file salvage leaves reads back with no damage and the same records;
//  - so does the file a salvage stopped after any of its writes leaves.
// A free frame's length is not grown onto a later frame's start, and where
// other damage (a bit flipped) ends it at one, the second check leaves the
// file out: it reads as a free frame that salvage made over damage, and a
// reader without checksums cannot tell the two apart. Nor can it tell this
// case, also left out: a head forged where a frame stands (text over a head,
// random bytes that start with a record code, or a head in text where random
// bytes read as a frame of a code the document does not know end: such a
// frame is read past as it is), where nothing in the length that code
// claims (no run of whole frames starting inside it) shows the head false.
#include "FuzzDocument.h"
#include "store/Journal.h"

#include <QtEndian>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

// HRV_FUZZ_EXPLAIN=1 prints an input's file, what was read and why it
// failed, for a person to follow by hand.
const bool kExplain = std::getenv("HRV_FUZZ_EXPLAIN") != nullptr;

[[noreturn]] void fail(const char* why)
{
    if (kExplain)
        std::fprintf(stderr, "FAIL: %s\n", why);
    std::abort();
}

using fuzz::Document;
using fuzz::kRecordCodes;
using fuzz::Record;

constexpr qint64 kHead = 8;

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

qint64 payloadOf(const QByteArray& code)
{
    for (const auto& c : kRecordCodes)
        if (code == c.code)
            return c.payload;
    return 0;
}

const char* const kWords[] = {"the",   "and",  "materials", "invoiced", "monthly", "TIME", "NOTE", "FREE",
                              "TMR_",  "JOB_", "ExSt",      "bill",     "Hours",   "at",   "site",  "ladder",
                              "timer", "job",  "note",      "paid",     "H",       "I",    "to",    "of"};

class Bytes {
public:
    explicit Bytes(quint64 seed) : mRandom(seed) {}
    int below(int n) { return int(mRandom() % quint64(n)); }
    QByteArray random(qint64 size)
    {
        QByteArray b(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            b[i] = char(mRandom());
        return b;
    }
    // Typed text of words, some of them type codes.
    QByteArray text(qint64 size)
    {
        QByteArray t;
        while (t.size() < size) {
            if (!t.isEmpty())
                t += ' ';
            t += kWords[below(int(std::size(kWords)))];
        }
        return t.left(size);
    }

private:
    std::mt19937_64 mRandom;
};

// One piece of the file: a frame as written, or a span of random bytes.
struct Piece {
    bool span = false;
    QByteArray bytes;
    QByteArray code;  // the record's code; empty for a span
    bool live = true; // false: written as a "FREE" frame
    qint64 position = 0;
    bool headDamaged = false;
    bool codeDamaged = false; // one byte of its code changed, its length whole
    QByteArray forged;      // the record code spelled by text or bytes over its head
};

QByteArray payloadFor(const QByteArray& code, qint32 id, int variant, Bytes& bytes)
{
    QByteArray p(payloadOf(code), '\0');
    qToLittleEndian<qint32>(id, p.data());
    if (code == "TIME" || code == "TMR_") {
        p.replace(4, 60, bytes.random(60));
    } else if (code == "NOTE") {
        const QByteArray t = bytes.text(1 + bytes.below(270));
        p.replace(4, t.size(), t);
    } else if (code == "JOB_") {
        // Label slot 4..36, description slot 36..291, numbers after.
        QByteArray label, description;
        if (variant == 0) {
            label = bytes.text(1 + bytes.below(31));
            description = bytes.text(1 + bytes.below(254));
        } else {
            // 29 bytes and the slot's zeros: a length of one byte, then a
            // description that starts with a code reads as a frame head.
            static const char kLast[] = {'H', 'H', 'H', 'I', 'G', 'x'};
            label = QByteArray(28, 'x') + kLast[bytes.below(int(sizeof kLast))];
            static const char* const kCodes[] = {"TIME", "TMR_", "NOTE", "JOB_", "FREE", "ExSt"};
            description = QByteArray(kCodes[bytes.below(6)]) + ' ' + bytes.text(63);
            description = description.left(68);
            // Where that head's frame would end, four characters and a code.
            description += bytes.text(4).leftJustified(4, 'x') + kCodes[bytes.below(6)];
            description += ' ' + bytes.text(bytes.below(170));
            description = description.left(254);
        }
        p.replace(4, label.size(), label);
        p.replace(36, description.size(), description);
        p.replace(291, 37, bytes.random(37));
    }
    return p;
}

// The length a damaged head gets: never the frame's own.
qint32 damagedLength(FuzzedDataProvider& in, qint32 own, qint64 grownBy)
{
    static const qint32 kLengths[] = {72, 288, 520};
    qint64 length = own;
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: length = 0; break;
    case 1: length = own + in.ConsumeIntegralInRange(-16, 16); break;
    case 2: length = own ^ (qint64(1) << in.ConsumeIntegralInRange(0, 30)); break;
    case 3: length = 0x7fffffff; break;
    case 4: length = -own; break;
    case 5: length = kLengths[in.ConsumeIntegralInRange(0, 2)]; break;
    case 6: length = own + grownBy; break;
    default: length = qint32(in.ConsumeIntegral<quint32>()); break;
    }
    if (length == own)
        length = own + 1;
    return qint32(length);
}

// Whether, as written, a run of whole frames starts in [from, to): a frame
// with its head intact, then whole frames up to eight or the file's end. A
// record whose code alone is damaged counts after the first; a free
// frame's does not.
bool fullRunWritten(const std::vector<Piece>& pieces, qint64 from, qint64 to)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& s = pieces[i];
        if (s.span || s.headDamaged || s.codeDamaged || s.position < from || s.position >= to)
            continue;
        bool whole = true;
        for (size_t k = i + 1; k < pieces.size() && k <= i + 8; ++k)
            if (pieces[k].span || pieces[k].headDamaged || (pieces[k].codeDamaged && !pieces[k].live))
                whole = false;
        if (whole)
            return true;
    }
    return false;
}

// Whether code is one the document knows, in any letters' case.
bool knownCode(const QByteArray& code)
{
    const QByteArray upper = code.toUpper();
    bool known = upper == "FREE";
    for (const auto& c : kRecordCodes)
        known = known || upper == QByteArray(c.code).toUpper();
    return known;
}

// Whether a live entry whose code is whole names the record of code and id.
bool namedByAnEntry(const std::vector<Piece>& pieces, const QByteArray& code, qint32 id)
{
    const qint64 at = kHead + (code == "JOB_" ? fuzz::kEntryJob : fuzz::kEntryNote);
    for (const Piece& p : pieces)
        if (!p.span && p.live && p.code == "TIME" && !p.codeDamaged && qFromLittleEndian<qint32>(p.bytes.constData() + at) == id)
            return true;
    return false;
}

// Whether a frame of a code the document does not know, read out of a
// span's random bytes, ends at p: reading takes such a frame as it is, so a
// head at p stands where a frame stands.
bool afterUnknownFrame(const std::vector<Piece>& pieces, const QByteArray& file, qint64 p)
{
    for (const Piece& s : pieces) {
        for (qint64 u = s.position; s.span && u < s.position + s.bytes.size() && u + kHead <= p; ++u) {
            if (u + qFromLittleEndian<qint32>(file.constData() + u) != p)
                continue;
            if (!knownCode(file.mid(u + 4, 4)))
                return true;
        }
    }
    return false;
}

// Every record of the document: place, code, bytes.
using Found = std::set<std::tuple<qint64, QByteArray, QByteArray>>;

Found recordsOf(Document& doc)
{
    Found found;
    for (const QString& type : doc.BlockTypes()) {
        auto table = doc.BlockTable(type);
        if (!table)
            continue;
        for (const auto& block : table->blocks())
            if (auto record = std::dynamic_pointer_cast<Record>(block))
                found.insert({record->Pointer, record->type().toLatin1(),
                              QByteArray(record->Data.constData(), record->Data.Size())});
    }
    return found;
}

// The file as laid out and damaged, one piece a line.
void explainLayout(const std::vector<Piece>& pieces, const QByteArray& file)
{
    for (const Piece& p : pieces) {
        const QByteArray head = file.mid(p.position, 8);
        const QByteArray bytes = p.bytes.left(48);
        QByteArray shown;
        for (const char c : bytes)
            shown += (c >= 0x20 && c <= 0x7e) ? c : '.';
        std::fprintf(stderr, "%6lld..%-6lld %s %-4s%s head len %d code %s%s  |%s|\n", (long long)p.position,
                     (long long)(p.position + p.bytes.size()), p.span ? "span" : (p.live ? "live" : "free"),
                     p.code.constData(), p.headDamaged ? " DAMAGED" : (p.codeDamaged ? " CODE" : ""),
                     head.size() == 8 ? qFromLittleEndian<qint32>(head.constData()) : -1,
                     head.size() == 8 ? head.mid(4).toHex().constData() : "",
                     p.forged.isEmpty() ? "" : (" forged " + p.forged).constData(), shown.constData());
    }
}

void explain(const char* what, const Found& found)
{
    std::fprintf(stderr, "%s:", what);
    for (const auto& [position, code, payload] : found)
        std::fprintf(stderr, " %lld:%s", (long long)position, code.constData());
    std::fprintf(stderr, "\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Bytes bytes(in.ConsumeIntegral<quint64>());

    // The header: a fresh document's.
    const QString path = QDir(fuzz::folder()).filePath(QStringLiteral("input"));
    QFile::remove(path);
    {
        auto maker = std::make_shared<Document>();
        if (!maker->Create(fw::FolderItem(path)))
            return 0;
        maker->Close();
    }
    QByteArray file;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        file = f.readAll();
    }

    std::vector<Piece> pieces;
    const int count = in.ConsumeIntegralInRange(1, 40);
    qint32 id = 1000;
    bool spans = false;
    for (int i = 0; i < count; ++i) {
        Piece piece;
        const int kind = in.ConsumeIntegralInRange(0, 12);
        if (kind == 12) {
            // Random bytes, most of them spelling codes and lengths; the
            // span's own head is damage, a length no frame has.
            const qint64 spanSize = in.ConsumeIntegralInRange(1, 1200);
            piece.span = true;
            piece.bytes = in.ConsumeBool() ? bytes.random(spanSize) : bytes.text(spanSize);
            if (spanSize >= 4)
                piece.bytes.replace(0, 4, le32(0));
            if (spanSize >= 8 && payloadOf(piece.bytes.mid(4, 4)) > 0)
                piece.forged = piece.bytes.mid(4, 4);
            spans = true;
        } else {
            static const char* const kKinds[] = {"TIME", "TIME", "TIME", "TIME", "TIME", "TMR_",
                                                 "NOTE", "NOTE", "JOB_", "JOB_", "JOB_", "ExSt"};
            piece.code = kKinds[kind];
            piece.live = in.ConsumeIntegralInRange(0, 3) != 0;
            const QByteArray payload = payloadFor(piece.code, id++, kind == 10 ? 1 : 0, bytes);
            piece.bytes = le32(qint32(payload.size() + kHead)) + (piece.live ? piece.code : "FREE") + payload;
        }
        pieces.push_back(piece);
    }
    // Entries name live jobs and notes, as the program's do (a job's
    // entries are deleted before it), at the model's offsets.
    std::vector<qint32> jobs, notes;
    for (const Piece& p : pieces) {
        if (!p.span && p.live && p.code == "JOB_")
            jobs.push_back(qFromLittleEndian<qint32>(p.bytes.constData() + kHead));
        if (!p.span && p.live && p.code == "NOTE")
            notes.push_back(qFromLittleEndian<qint32>(p.bytes.constData() + kHead));
    }
    for (Piece& p : pieces) {
        if (p.span || !p.live || p.code != "TIME")
            continue;
        if (!jobs.empty() && bytes.below(4) != 0)
            p.bytes.replace(kHead + fuzz::kEntryJob, 4, le32(jobs[size_t(bytes.below(int(jobs.size())))]));
        if (!notes.empty() && bytes.below(2) != 0)
            p.bytes.replace(kHead + fuzz::kEntryNote, 4, le32(notes[size_t(bytes.below(int(notes.size())))]));
    }
    qint64 at = file.size();
    for (Piece& p : pieces) {
        p.position = at;
        at += p.bytes.size();
    }

    // The damage, at heads of frames.
    const int damages = in.ConsumeIntegralInRange(0, 3);
    bool lengthsOnly = !spans;
    for (int d = 0; d < damages; ++d) {
        const size_t target = in.ConsumeIntegralInRange<size_t>(0, pieces.size() - 1);
        Piece& p = pieces[target];
        if (p.span || p.headDamaged)
            continue;
        p.headDamaged = true;
        if (in.ConsumeIntegralInRange(0, 3) == 0) {
            static const char* const kLead[] = {"the ", "and ", "our ", "Bill", "note"};
            static const char* const kCodes[] = {"TIME", "TMR_", "NOTE", "JOB_", "ExSt", "FREE"};
            const QByteArray code = kCodes[in.ConsumeIntegralInRange(0, 5)];
            p.bytes.replace(0, 8, QByteArray(kLead[in.ConsumeIntegralInRange(0, 4)]) + code);
            p.forged = code;
            lengthsOnly = false;
        } else {
            const qint32 own = qint32(p.bytes.size());
            // A record's length grown onto a later frame's start. Not a free
            // frame's: it would read as a free frame that salvage made over
            // damage, which no reader can tell from one.
            qint64 grownBy = 0;
            for (size_t k = target + 1, n = in.ConsumeIntegralInRange(1, 4); p.live && k < pieces.size() && n > 0;
                 ++k, --n)
                grownBy += pieces[k].bytes.size();
            const qint32 length = damagedLength(in, own, grownBy);
            p.bytes.replace(0, 4, le32(length));
            // A free frame whose length became another record's reads as
            // that record's free frame: what follows is where the damage
            // seems to lie.
            if (!p.live && (length == 72 || length == 288 || length == 520))
                lengthsOnly = false;
            // Nor can a free frame whose length, by whatever damage, ends
            // at a later frame's start be told from one salvage made, or
            // fewer than a head's bytes before the file's end, where a cut
            // append after such a frame would leave the rest.
            for (size_t k = target + 1; !p.live && k < pieces.size(); ++k)
                if (pieces[k].position == p.position + length)
                    lengthsOnly = false;
            const qint64 fileEnd = pieces.back().position + pieces.back().bytes.size();
            if (!p.live && p.position + length < fileEnd && fileEnd - (p.position + length) < kHead)
                lengthsOnly = false;
            // Four characters of text where a length stands are text over a
            // head to any reader.
            if (std::all_of(p.bytes.begin(), p.bytes.begin() + 4, [](char c) { return c >= 0x20 && c <= 0x7e; }))
                lengthsOnly = false;
        }
    }
    // Codes damaged, one byte of each, their lengths whole (drawn after the
    // rest, so that inputs made before keep their meaning). A job or a note
    // that a live entry names comes back; any other is unknown data, and a
    // free frame's, which counts in no run, leaves the lengths beside it
    // unproven.
    const int codeDamages = in.ConsumeIntegralInRange(0, 2);
    for (int d = 0; d < codeDamages; ++d) {
        Piece& p = pieces[in.ConsumeIntegralInRange<size_t>(0, pieces.size() - 1)];
        const int i = in.ConsumeIntegralInRange(0, 3);
        const char value = char(in.ConsumeIntegral<quint8>());
        if (p.span || p.headDamaged || p.codeDamaged)
            continue;
        QByteArray code = p.bytes.mid(4, 4);
        code[i] = value;
        if (knownCode(code))
            continue;
        p.bytes.replace(4 + i, 1, &value, 1);
        p.codeDamaged = true;
    }
    for (const Piece& p : pieces)
        if (p.codeDamaged && !(p.live && (p.code == "JOB_" || p.code == "NOTE")
                                         && namedByAnEntry(pieces, p.code, qFromLittleEndian<qint32>(p.bytes.constData() + kHead))))
            lengthsOnly = false;

    for (const Piece& p : pieces)
        file += p.bytes;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(file);
    }

    std::map<qint64, const Piece*> written, heads;
    for (const Piece& p : pieces) {
        heads[p.position] = &p;
        if (!p.span && p.live)
            written[p.position] = &p;
    }

    if (kExplain) {
        std::fprintf(stderr, "header 0..%lld, file %lld bytes\n", (long long)pieces.front().position,
                     (long long)file.size());
        explainLayout(pieces, file);
    }
    fuzz::quiet().damageTold = 0;
    // What salvage writes to the file and its journal, in order.
    const QString journalPath = Journal::FileFor(fw::FolderItem(path)).NativePath();
    QByteArray journal;
    if (QFile j(journalPath); j.open(QIODevice::ReadOnly))
        journal = j.readAll();
    std::vector<fw::IOEvent> writes;
    fw::IOFaults::SetObserver([&](const fw::IOEvent& e) {
        if ((e.path == path || e.path == journalPath) && e.kind != fw::IOEvent::Sync)
            writes.push_back(e);
    });
    auto doc = std::make_shared<Document>();
    const bool opened = doc->Open(fw::FolderItem(path));
    fw::IOFaults::SetObserver(nullptr);
    if (!opened)
        fail("the header is whole");
    const Found first = recordsOf(*doc);
    doc->Close();
    if (kExplain)
        explain("first opening", first);
    for (const auto& [position, code, payload] : first) {
        const auto w = written.find(position);
        // A record whose length was damaged to a longer one that nothing
        // shows false is read with the bytes after it.
        const bool same = w != written.end() && w->second->code == code
                          && (w->second->bytes.mid(kHead) == payload
                              || (w->second->headDamaged && payload.startsWith(w->second->bytes.mid(kHead))));
        if (same)
            continue;
        // Text over a head spelling a record code, or a head in text where
        // a frame of an unknown code ends, with nothing in that code's
        // length to show it false.
        const auto f = heads.find(position);
        const bool forged = ((f != heads.end() && f->second->forged == code)
                             || afterUnknownFrame(pieces, file, position))
                            && !fullRunWritten(pieces, position + kHead + 1, position + payloadOf(code) + kHead);
        if (!forged)
            fail("a record that was not written");
    }
    if (lengthsOnly) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            fail("the file cannot be read");
        const QByteArray after = f.readAll();
        for (const auto& [position, piece] : written) {
            if (!first.count({position, piece->code, piece->bytes.mid(kHead)}))
                fail("a record lost to damaged lengths alone");
            if (after.mid(position, kHead) != le32(qint32(piece->bytes.size())) + piece->code)
                fail("its head not whole again");
        }
    }

    // What salvage left reads back whole, as the first opening read it.
    fuzz::quiet().damageTold = 0;
    auto again = std::make_shared<Document>();
    if (!again->Open(fw::FolderItem(path)))
        fail("the second opening fails");
    if (kExplain)
        explain("second opening", recordsOf(*again));
    if (fuzz::quiet().damageTold != 0 || recordsOf(*again) != first)
        fail("the second opening differs");
    again->Close();

    // A salvage stopped after any of its writes reads as a whole one.
    if (writes.size() > 1) {
        const size_t stopped = 1 + size_t(bytes.below(int(writes.size()) - 1));
        QByteArray left[2] = {file, journal};
        for (size_t i = 0; i < stopped; ++i) {
            const fw::IOEvent& e = writes[i];
            QByteArray& into = left[e.path == path ? 0 : 1];
            if (kExplain)
                std::fprintf(stderr, "salvage's write %zu: %s %s at %lld\n", i + 1, e.path == path ? "file" : "journal",
                             e.kind == fw::IOEvent::SetLength ? "length" : "bytes", (long long)e.offset);
            if (e.kind == fw::IOEvent::SetLength)
                into.resize(e.offset, '\0');
            else if (e.offset + e.bytes.size() > into.size())
                into = into.leftJustified(e.offset, '\0', true) + e.bytes + into.mid(e.offset + e.bytes.size());
            else
                into.replace(e.offset, e.bytes.size(), e.bytes);
        }
        fuzz::emptyFolder();
        for (const auto& [name, content] : {std::pair{path, left[0]}, std::pair{journalPath, left[1]}}) {
            QFile f(name);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
                fail("the file cannot be written");
        }
        auto resumed = std::make_shared<Document>();
        if (!resumed->Open(fw::FolderItem(path)))
            fail("the opening after a stopped salvage fails");
        if (kExplain)
            explain(("after a salvage stopped at its write " + QByteArray::number(qint64(stopped))).constData(),
                    recordsOf(*resumed));
        if (recordsOf(*resumed) != first)
            fail("a salvage stopped after a write reads otherwise");
        resumed->Close();
    }
    fuzz::emptyFolder();
    return 0;
}
