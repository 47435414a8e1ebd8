// Chunks formatted on worker threads: written in their order whatever the
// threads, never more than two a thread in memory, and a failure on either
// side rethrown on the calling thread once every worker has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "output/ordered_chunks.h"

namespace lc {
namespace {

struct Case {
  const char* name;
  long chunks;
  unsigned threads;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OrderedChunks : public testing::TestWithParam<Case> {};

const RecordFormatter kBlank(RecordFormat::Csv, {"chunk"});

TEST_P(OrderedChunks, Chunks_reachWriteInOrderWithTwoAThreadAtMost) {
  const Case& c = GetParam();
  std::mutex mutex;
  long formatted = 0, inFlightMost = 0;
  std::vector<long> order;
  const FormatChunk format = [&](long index, RecordFormatter& records) {
    {
      const std::lock_guard lock(mutex);
      ++formatted;
      inFlightMost = std::max(inFlightMost, formatted - static_cast<long>(order.size()));
    }
    records.restart(index == 0);
    records.number(index);
    records.endRecord();
  };
  formatChunksInOrder(c.chunks, c.threads, kBlank, format, [&](const RecordFormatter& records) {
    const std::string text(records.formatted());
    const std::lock_guard lock(mutex);
    order.push_back(std::stol(text));
  });
  ASSERT_EQ(static_cast<long>(order.size()), c.chunks);
  for (long i = 0; i < c.chunks; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_LE(inFlightMost, 2 * static_cast<long>(std::max(c.threads, 1u)));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OrderedChunks,
    testing::Values(Case{"NoChunks", 0, 4}, Case{"OneChunkManyThreads", 1, 8}, Case{"NoThreadCountGiven", 50, 0},
                    Case{"OneThread", 50, 1}, Case{"FewerChunksThanThreads", 3, 8},
                    Case{"ManyChunksTwoThreads", 2000, 2}, Case{"ManyChunksManyThreads", 2000, 16}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(OrderedChunksFailure, FormatThrowing_isRethrownAfterTheChunksBeforeIt) {
  for (unsigned threads : {1u, 2u, 8u}) {
    std::vector<long> written;
    const FormatChunk format = [](long index, RecordFormatter& records) {
      if (index == 37) throw std::runtime_error("chunk 37");
      records.restart(index == 0);
      records.number(index);
      records.endRecord();
    };
    EXPECT_THROW(formatChunksInOrder(1000, threads, kBlank, format,
                                     [&](const RecordFormatter& r) { written.push_back(std::stol(std::string(r.formatted()))); }),
                 std::runtime_error)
        << threads << " threads";
    EXPECT_LE(written.size(), 37u) << threads << " threads";
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], static_cast<long>(i)) << threads << " threads";
  }
}

TEST(OrderedChunksFailure, WriteThrowing_endsEveryWorkerAndIsRethrown) {
  for (unsigned threads : {1u, 2u, 8u}) {
    long writes = 0;
    const FormatChunk format = [](long index, RecordFormatter& records) {
      records.restart(index == 0);
      records.number(index);
      records.endRecord();
    };
    EXPECT_THROW(formatChunksInOrder(100000, threads, kBlank, format,
                                     [&](const RecordFormatter&) {
                                       if (++writes == 5) throw OutputError("cannot write the output");
                                     }),
                 OutputError)
        << threads << " threads";
    EXPECT_EQ(writes, 5) << threads << " threads";
  }
}

TEST(OrderedChunksPerThread, EachFormattingThread_makesItsFormatterOnceAndUsesOnlyIt) {
  // The calling thread formats when no worker starts.
  struct Run {
    long chunks;
    unsigned threads;
    bool onCaller;
  };
  for (const Run run : {Run{50, 1, true}, Run{1, 8, true}, Run{500, 4, false}}) {
    std::mutex mutex;
    std::vector<std::thread::id> makers;
    bool foreignUse = false;
    const MakeFormatChunk make = [&]() -> FormatChunk {
      const std::thread::id mine = std::this_thread::get_id();
      {
        const std::lock_guard lock(mutex);
        makers.push_back(mine);
      }
      return [&, mine](long index, RecordFormatter& records) {
        if (std::this_thread::get_id() != mine) foreignUse = true;
        records.restart(index == 0);
        records.number(index);
        records.endRecord();
      };
    };
    long written = 0;
    formatChunksInOrder(run.chunks, run.threads, kBlank, make, [&](const RecordFormatter& records) {
      EXPECT_EQ(std::stol(std::string(records.formatted())), written++);
    });
    EXPECT_EQ(written, run.chunks);
    EXPECT_FALSE(foreignUse);
    std::vector<std::thread::id> distinct = makers;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a thread made two formatters";
    if (run.onCaller) {
      EXPECT_EQ(makers, std::vector<std::thread::id>{std::this_thread::get_id()});
    } else {
      EXPECT_EQ(makers.size(), run.threads);
      EXPECT_EQ(std::count(makers.begin(), makers.end(), std::this_thread::get_id()), 0);
    }
  }
}

TEST(OrderedChunksPerThread, MakingAFormatterThrowing_isRethrown) {
  const MakeFormatChunk make = []() -> FormatChunk { throw std::runtime_error("no formatter"); };
  for (unsigned threads : {1u, 3u}) {
    EXPECT_THROW(formatChunksInOrder(10, threads, kBlank, make, [](const RecordFormatter&) {}), std::runtime_error)
        << threads << " threads";
  }
}

}  // namespace
}  // namespace lc
