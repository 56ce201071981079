#pragma once

#include <QString>
#include <QtGlobal>

namespace benchdata {

// Writes a data file of n time entries through the store: a new file, its
// view settings, 10 jobs, then the entries over the ten years 2015 to 2024
// in order of time (no notes, so that memory per entry is the entries'
// own). The same n always gives the same file. Answers false when a write
// failed.
bool MakeDataFile(const QString& path, qint64 n);

// MakeDataFile in the shared-memory folder (when there is one), then the
// file copied to path: each commit is synced, which on a disk would take
// minutes for a million entries.
bool MakeDataFileQuickly(const QString& path, qint64 n);

// A folder where synced writes are cheap: /dev/shm, else the temporary folder.
QString FastFolder();

// A data file of n entries in a cache folder ($HRV_BENCH_DATA, else a
// folder in FastFolder), made on first use. Shared by every run: open
// CopyDataFile's copy of it, never the file itself.
QString CachedDataFile(qint64 n);

// A folder of this run's own in FastFolder, made on first use and removed
// with all it holds (journals too) when the program ends; empty when it
// could not be made.
QString RunFolder();

// A copy of CachedDataFile(n) in folder, replacing the one made there
// before; empty when either could not be had. The store opens a file for
// writing whenever it may and holds it locked, so a benchmark opens a copy
// of its own: what it writes (a window saving its view settings) never
// reaches the cache or another run.
QString CopyDataFile(qint64 n, const QString& folder);

// Removes a data file and the journal the store keeps beside it.
void RemoveDataFile(const QString& path);

// Bytes the allocator holds for the program right now.
qint64 HeapInUse();

} // namespace benchdata
