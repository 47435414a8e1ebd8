#pragma once
// Reading a small file that someone else may have put in its place: only a
// regular file is read, the open never waits (a FIFO planted there would
// stall it until a writer came), and no more than a cap is taken into
// memory, so a huge file is refused rather than read.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/file_descriptor.h"

namespace lc {

enum class ReadFault {
  CannotOpen,      // the open (or the look at what it opened) failed; error says why
  NotRegularFile,  // a directory, a FIFO, a device, a socket
  CannotRead,      // read failed; error says why
  TooLong,         // more bytes than the cap
};

// Each caller words the fault for its own users.
class ReadError : public std::runtime_error {
 public:
  ReadError(ReadFault fault, int error);
  ReadFault fault() const { return fault_; }
  int error() const { return error_; }  // errno, or 0 for NotRegularFile and TooLong

 private:
  ReadFault fault_;
  int error_;
};

// The file open for reading (blocking reads, close on exec); throws
// ReadError (CannotOpen with ENOENT when it does not exist).
FileDescriptor openRegularFile(const std::filesystem::path& file);

// Everything up to the end of the descriptor, at most `capBytes`; one byte
// more throws ReadError TooLong. Interrupted reads are resumed.
std::string readCapped(int descriptor, std::size_t capBytes);

// openRegularFile then readCapped.
std::string readRegularFile(const std::filesystem::path& file, std::size_t capBytes);

}  // namespace lc
