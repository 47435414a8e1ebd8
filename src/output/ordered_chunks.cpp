#include "output/ordered_chunks.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace lc {

namespace {

struct Slot {
  RecordFormatter records;
  bool ready = false;  // formatted, not yet written
};

// The state the workers and the writing thread share; chunk i lives in slot
// i % slots while it is formatted and until it is written.
class ChunkQueue {
 public:
  ChunkQueue(long count, std::size_t slots, const RecordFormatter& blank) : count_(count), slots_(slots, Slot{blank}) {}

  // A worker's loop: make its formatter, then take the next chunk while a
  // slot is free, until every chunk is taken or a stop is requested.
  void work(std::stop_token stop, const MakeFormatChunk& makeFormat) {
    FormatChunk format;
    try {
      format = makeFormat();
    } catch (...) {
      fail();
      return;
    }
    for (;;) {
      long index = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, stop, [&] { return next_ == count_ || next_ < written_ + slotCount(); });
        // A stop (the writing thread gave up) ends the worker even with slots free.
        if (stop.stop_requested() || next_ == count_) return;
        index = next_++;
      }
      formatInto(format, index, slots_[slotOf(index)]);
    }
  }

  // The calling thread's loop: each chunk in order once formatted.
  void writeInOrder(const WriteChunk& write) {
    for (long index = 0; index < count_; ++index) {
      Slot& slot = slots_[slotOf(index)];
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.ready || failure_; });
        if (failure_) std::rethrow_exception(failure_);
      }
      write(slot.records);  // unlocked: the workers go on meanwhile
      {
        const std::lock_guard lock(mutex_);
        slot.ready = false;
        ++written_;
      }
      changed_.notify_all();
    }
  }

 private:
  long slotCount() const { return static_cast<long>(slots_.size()); }
  std::size_t slotOf(long index) const { return static_cast<std::size_t>(index % slotCount()); }

  // Keeps the first exception, for the writing thread to rethrow.
  void fail() {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    changed_.notify_all();
  }

  void formatInto(const FormatChunk& format, long index, Slot& slot) {
    try {
      format(index, slot.records);
    } catch (...) {
      fail();
    }
    {
      const std::lock_guard lock(mutex_);
      slot.ready = true;
    }
    changed_.notify_all();
  }

  const long count_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  long next_ = 0;     // the next chunk to take
  long written_ = 0;  // chunks written, in order
  std::exception_ptr failure_;
};

}  // namespace

void formatChunksInOrder(long count, unsigned threads, const RecordFormatter& blank, const FormatChunk& format,
                         const WriteChunk& write) {
  formatChunksInOrder(count, threads, blank, MakeFormatChunk([&format] { return format; }), write);
}

void formatChunksInOrder(long count, unsigned threads, const RecordFormatter& blank,
                         const MakeFormatChunk& makeFormat, const WriteChunk& write) {
  const auto workers = static_cast<unsigned>(std::clamp<long>(count, 1, std::max(threads, 1u)));
  if (workers == 1) {
    const FormatChunk format = makeFormat();
    RecordFormatter records = blank;
    for (long index = 0; index < count; ++index) {
      format(index, records);
      write(records);
    }
    return;
  }
  ChunkQueue queue(count, 2 * std::size_t{workers}, blank);
  // Declared after the queue they use, so destroyed first: a stop is
  // requested and every thread joined, also when writing throws.
  std::vector<std::jthread> pool;
  for (unsigned i = 0; i < workers; ++i)
    pool.emplace_back([&queue, &makeFormat](std::stop_token stop) { queue.work(stop, makeFormat); });
  queue.writeInOrder(write);
}

unsigned usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace lc
