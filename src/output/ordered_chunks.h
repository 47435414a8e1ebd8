#pragma once
// A long output computed in chunks on worker threads and written in order
// on the calling thread, with a bounded number of chunks in memory.

#include <functional>

#include "output/record_writer.h"

namespace lc {

// Formats chunk `index` into `records`, which holds a chunk formatted before
// (restart it first). Called on several threads at once, each with its own
// formatter.
using FormatChunk = std::function<void(long index, RecordFormatter& records)>;
// Takes the chunks in their order, on the calling thread.
using WriteChunk = std::function<void(const RecordFormatter& records)>;

// Chunks 0..count-1, formatted on up to `threads` threads (none started for
// one thread or one chunk) into copies of `blank`, at most two chunks a
// thread in memory. The first exception from format or write is rethrown
// here once every thread has ended.
void formatChunksInOrder(long count, unsigned threads, const RecordFormatter& blank, const FormatChunk& format,
                         const WriteChunk& write);

// For formatting that keeps state per thread (a model of a library whose
// state is per thread): `makeFormat` runs once on each thread that formats,
// the calling thread itself when no worker is started, and what it returns
// formats that thread's chunks and is dropped on that thread.
using MakeFormatChunk = std::function<FormatChunk()>;
void formatChunksInOrder(long count, unsigned threads, const RecordFormatter& blank,
                         const MakeFormatChunk& makeFormat, const WriteChunk& write);

// The cores this process may run on: a CPU set or a container's limit can
// allow fewer than the machine has, and more threads than cores only add
// memory.
unsigned usableCores();

}  // namespace lc
