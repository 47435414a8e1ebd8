// Reading a small file guardedly: regular files only, never waiting on a
// FIFO, never more than the cap.

#include "core/guarded_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

struct ReadCase {
  const char* what;
  void (*make)(const fs::path& file);
  std::optional<ReadFault> fault;  // nullopt: reads
  int error;
  std::size_t bytes;  // read, when it reads
};

constexpr std::size_t kCap = 100;

const ReadCase kCases[] = {
    {"short file", [](const fs::path& f) { test::writeBytes(f, "abc"); }, std::nullopt, 0, 3},
    {"empty file", [](const fs::path& f) { test::writeBytes(f, ""); }, std::nullopt, 0, 0},
    {"exactly the cap", [](const fs::path& f) { test::writeBytes(f, std::string(kCap, 'x')); }, std::nullopt, 0, kCap},
    {"one byte over", [](const fs::path& f) { test::writeBytes(f, std::string(kCap + 1, 'x')); }, ReadFault::TooLong, 0,
     0},
    {"far over, sparse",
     [](const fs::path& f) {
       test::writeBytes(f, "");
       fs::resize_file(f, std::size_t{1} << 40);
     },
     ReadFault::TooLong, 0, 0},
    {"missing", [](const fs::path&) {}, ReadFault::CannotOpen, ENOENT, 0},
    {"directory", [](const fs::path& f) { fs::create_directory(f); }, ReadFault::NotRegularFile, 0, 0},
    {"FIFO without a writer", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     ReadFault::NotRegularFile, 0, 0},
    {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, ReadFault::NotRegularFile, 0, 0},
};

TEST(GuardedRead, ReadRegularFile_readsOnlyRegularFilesWithinTheCap) {
  for (const ReadCase& c : kCases) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "f";
    c.make(file);
    try {
      const std::string bytes = readRegularFile(file, kCap);
      EXPECT_FALSE(c.fault) << c.what << ": read " << bytes.size() << " bytes";
      EXPECT_EQ(bytes.size(), c.bytes) << c.what;
    } catch (const ReadError& e) {
      ASSERT_TRUE(c.fault) << c.what << ": " << e.what();
      EXPECT_EQ(e.fault(), *c.fault) << c.what << ": " << e.what();
      EXPECT_EQ(e.error(), c.error) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace lc
