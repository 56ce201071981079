// Salvage never makes a record out of a span of random bytes: whole records,
// a damaged span of bytes drawn from a generator (seeded by the input, so
// the fuzzer picks layouts, not bytes), more whole records. Every record
// read must be one of those written, with its own value.
#include "FuzzDocument.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using fuzz::Document;
using fuzz::kPayload;
using fuzz::Record;

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

// A record whose value tells it from every other: its ID times 7.
QByteArray recordFrame(const char* code, qint32 id)
{
    QByteArray payload(kPayload, '\0');
    qToLittleEndian<qint32>(id, payload.data());
    qToLittleEndian<qint32>(id * 7, payload.data() + 4);
    return le32(qint32(kPayload + 8)) + code + payload;
}

// Random bytes, most from an alphabet that spells the codes, lengths and
// zeros, with no anchor in them (a head of a fixed-length code and its
// length): that is where reading may resume, and bytes that spell one
// whole are a record to any reader.
QByteArray randomSpan(std::mt19937_64& random, qint64 size, bool alphabet)
{
    static const char kAlphabet[] = {'\0', 'H', 'T', 'I', 'M', 'E', 'J', 'O', 'B', '_', 'F', 'R', '\xff', ' '};
    QByteArray span(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        span[i] = alphabet ? kAlphabet[random() % sizeof kAlphabet] : char(random());
    const QByteArray anchor = le32(qint32(kPayload + 8));
    for (bool again = true; again;) {
        again = false;
        for (qint64 i = 0; i + 8 <= size; ++i) {
            const bool code = std::memcmp(span.constData() + i + 4, "TIME", 4) == 0
                              || std::memcmp(span.constData() + i + 4, "JOB_", 4) == 0;
            if (code && span.mid(i, 4) == anchor) {
                span[i + 4] = 'x';
                again = true;
            }
        }
    }
    // The span's own head is damage: a length no frame has.
    if (size >= 4)
        span.replace(0, 4, le32(0));
    return span;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    const int before = data[0] % 12;
    const int after = data[1] % 12;
    const qint64 spanSize = (data[2] | (data[3] << 8)) % 2048 + 1;
    const bool alphabet = data[4] & 1;
    quint64 seed = 0;
    std::memcpy(&seed, data + 5, 7);
    std::mt19937_64 random(seed);

    // Header: a fresh document's.
    const QString path = QDir(fuzz::folder()).filePath(QStringLiteral("input"));
    QFile::remove(path);
    {
        auto maker = std::make_shared<Document>();
        if (!maker->Create(fw::FolderItem(path)))
            return 0;
        maker->Close();
    }
    QByteArray bytes;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        bytes = f.readAll();
    }
    qint32 id = 1000;
    for (int i = 0; i < before; ++i, ++id)
        bytes += recordFrame(i % 3 ? "TIME" : "JOB_", id);
    bytes += randomSpan(random, spanSize, alphabet);
    for (int i = 0; i < after; ++i, ++id)
        bytes += recordFrame(i % 3 ? "TIME" : "JOB_", id);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }

    for (int pass = 0; pass < 2; ++pass) {
        auto doc = std::make_shared<Document>();
        if (!doc->Open(fw::FolderItem(path)))
            std::abort();
        for (const char* code : {"TIME", "JOB_"}) {
            auto table = doc->BlockTable(QString::fromLatin1(code));
            if (!table)
                continue;
            for (const auto& block : table->blocks()) {
                auto record = std::dynamic_pointer_cast<Record>(block);
                if (!record || record->ID() < 1000 || record->ID() >= id || record->value != record->ID() * 7)
                    std::abort(); // a record that was not written
            }
        }
        doc->Close();
    }
    fuzz::emptyFolder();
    return 0;
}
