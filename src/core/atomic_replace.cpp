#include "core/atomic_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <system_error>

#include "core/file_descriptor.h"

namespace lc {

namespace fs = std::filesystem;

namespace {

constexpr auto kStaleAge = std::chrono::seconds(60);  // no save of a small file takes this long
constexpr int kMaxLinks = 40;                         // the kernel's own bound on a path
constexpr int kNameAttempts = 100;                    // against clashes of random names

const char* stepText(ReplaceStep step) {
  switch (step) {
    case ReplaceStep::FollowLink: return "cannot follow the link";
    case ReplaceStep::CreateTemporary: return "cannot create the new file";
    case ReplaceStep::Write: return "cannot write";
    case ReplaceStep::Flush: return "cannot flush";
    case ReplaceStep::Close: return "cannot close";
    case ReplaceStep::Rename: return "cannot replace";
    case ReplaceStep::FlushDirectory: return "cannot flush the directory";
  }
  return "";
}

[[noreturn]] void fail(ReplaceStep step, int error = errno) { throw ReplaceError(step, error); }

// The file a WriteThrough save replaces: links followed to what they name,
// a relative one from the link's own directory.
fs::path resolvedTarget(const fs::path& file) {
  fs::path target = file;
  for (int links = 0;; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error)) || error) return target;
    if (links == kMaxLinks) fail(ReplaceStep::FollowLink, ELOOP);
    const fs::path next = fs::read_symlink(target, error);
    if (error) fail(ReplaceStep::FollowLink, error.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

// The pid in a temporary's name, or 0 when the rest is not "<pid>-...".
pid_t creatorOf(const std::string& rest) {
  pid_t pid = 0;
  std::size_t i = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && i < 9; ++i) pid = pid * 10 + (rest[i] - '0');
  return i < rest.size() && rest[i] == '-' ? pid : 0;
}

void removeStaleTemporaries(const fs::path& dir, const std::string& prefix) {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::error_code ignored;
    const fs::file_status status = it->symlink_status(ignored);
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
    const pid_t pid = creatorOf(name.substr(prefix.size()));
    const bool gone = pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
    const auto written = fs::last_write_time(it->path(), ignored);
    const bool old = !ignored && now - written > kStaleAge;
    if (gone || old) fs::remove(it->path(), ignored);  // at worst it stays for a later save
  }
}

std::string randomPart() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;  // the kernel's random bytes: not to be guessed
  std::string part;
  for (int i = 0; i < 12; ++i) part += kLetters[source() % (sizeof kLetters - 1)];
  return part;
}

void writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail(ReplaceStep::Write);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Flushes the bytes to the disc and closes, so that a delayed write error
// shows here and not after the rename.
void flushAndClose(FileDescriptor& out) {
  if (::fsync(out.get()) != 0) fail(ReplaceStep::Flush);
  if (out.close() != 0) fail(ReplaceStep::Close);
}

void writeInPlace(int dir, const std::string& name, std::string_view bytes, int creationError) {
  FileDescriptor out(::openat(dir, name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!out.isOpen()) fail(ReplaceStep::CreateTemporary, creationError);
  writeAll(out.get(), bytes);
  if (::ftruncate(out.get(), static_cast<off_t>(bytes.size())) != 0) fail(ReplaceStep::Write);
  flushAndClose(out);
}

}  // namespace

ReplaceError::ReplaceError(ReplaceStep step, int error)
    : std::runtime_error(std::string(stepText(step)) + ": " + std::strerror(error)), step_(step), error_(error) {}

void replaceFile(const fs::path& file, std::string_view bytes, const ReplacePolicy& policy) {
  const fs::path target = policy.links == LinkPolicy::WriteThrough ? resolvedTarget(file) : file;
  const fs::path dirPath = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  const FileDescriptor dir(::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.isOpen()) fail(ReplaceStep::CreateTemporary);

  struct stat old {};
  const bool hadOld = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);

  const std::string prefix = "." + name + policy.temporaryMark;
  removeStaleTemporaries(dirPath, prefix);

  std::string temporary;
  FileDescriptor out;
  for (int attempt = 0; attempt < kNameAttempts && !out.isOpen(); ++attempt) {
    temporary = prefix + std::to_string(::getpid()) + "-" + randomPart();
    out = FileDescriptor(::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  policy.newFileMode));
    if (!out.isOpen() && errno != EEXIST) break;
  }
  if (!out.isOpen()) {
    const int error = errno;
    if (policy.writeInPlaceWhenDirectoryRefuses && hadOld && (error == EACCES || error == EPERM || error == EROFS)) {
      writeInPlace(dir.get(), name, bytes, error);
      return;
    }
    fail(ReplaceStep::CreateTemporary, error);
  }

  try {
    // The new file keeps the old one's permission bits: a private 600 stays
    // private, a shared 644 stays readable.
    if (hadOld && ::fchmod(out.get(), old.st_mode & 07777) != 0) fail(ReplaceStep::CreateTemporary);
    writeAll(out.get(), bytes);
    flushAndClose(out);
    if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) fail(ReplaceStep::Rename);
  } catch (const ReplaceError&) {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    throw;
  }
  // The rename is on the disc only once the directory is.
  if (::fsync(dir.get()) != 0) fail(ReplaceStep::FlushDirectory);
}

}  // namespace lc
