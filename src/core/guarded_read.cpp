#include "core/guarded_read.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lc {

namespace {

const char* faultText(ReadFault fault) {
  switch (fault) {
    case ReadFault::CannotOpen: return "cannot open";
    case ReadFault::NotRegularFile: return "not a regular file";
    case ReadFault::CannotRead: return "cannot read";
    case ReadFault::TooLong: return "longer than allowed";
  }
  return "";
}

std::string describe(ReadFault fault, int error) {
  return error == 0 ? faultText(fault) : std::string(faultText(fault)) + ": " + std::strerror(error);
}

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

ReadError::ReadError(ReadFault fault, int error)
    : std::runtime_error(describe(fault, error)), fault_(fault), error_(error) {}

FileDescriptor openRegularFile(const std::filesystem::path& file) {
  FileDescriptor in(::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!in.isOpen()) throw ReadError(ReadFault::CannotOpen, errno);
  struct stat status {};
  if (::fstat(in.get(), &status) != 0) throw ReadError(ReadFault::CannotOpen, errno);
  if (!S_ISREG(status.st_mode)) throw ReadError(ReadFault::NotRegularFile, 0);
  // A regular file never blocks; the flag only guarded the open.
  const int flags = ::fcntl(in.get(), F_GETFL);
  if (flags < 0 || ::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw ReadError(ReadFault::CannotOpen, errno);
  return in;
}

std::string readCapped(int descriptor, std::size_t capBytes) {
  std::string bytes;
  // One byte past the cap is enough to know the file is too long.
  const std::size_t most = capBytes + 1;
  for (;;) {
    const std::size_t want = std::min(kChunkBytes, most - bytes.size());
    const std::size_t had = bytes.size();
    bytes.resize(had + want);
    const ssize_t got = ::read(descriptor, bytes.data() + had, want);
    if (got < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    if (got < 0) throw ReadError(ReadFault::CannotRead, errno);
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) return bytes;
    if (bytes.size() > capBytes) throw ReadError(ReadFault::TooLong, 0);
  }
}

std::string readRegularFile(const std::filesystem::path& file, std::size_t capBytes) {
  const FileDescriptor in = openRegularFile(file);
  return readCapped(in.get(), capBytes);
}

}  // namespace lc
