#include "settings/settings_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "core/text_file.h"

namespace lc {

namespace fs = std::filesystem;

namespace {

// The new line goes to a temporary file beside the old one and replaces it
// by a rename only once it is safely on the disc, so a failure at any point
// leaves the old settings in place.
//
// The temporary is named ".<file>.lunarcalc-<pid>-<random>" and created
// exclusively, never through a link, so a name planted in advance cannot
// redirect the write. O_TMPFILE would leave nothing named after a kill, but
// not every file system has it and a kill between linkat and rename would
// still leave a name; so a save instead removes the temporaries of saves
// killed earlier: those whose process is gone, and, as the pid may have
// been reused since, any older than kStaleAge. A save still running in
// another program keeps its own.
constexpr const char* kTemporaryMark = ".lunarcalc-";
constexpr auto kStaleAge = std::chrono::seconds(60);  // no save of one line takes this long
constexpr int kMaxLinks = 40;                         // the kernel's own bound on a path
constexpr int kNameAttempts = 100;                    // against clashes of random names

std::string withError(const std::string& condition, int error) { return condition + ": " + std::strerror(error); }

// The settings file as a report names it: its full path, so the user knows
// which directory the program looked in.
std::string reportedName(const fs::path& file) {
  std::error_code error;
  const fs::path full = fs::absolute(file, error);
  return error ? file.string() : full.string();
}

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  // The caller closes it from now on.
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_;
};

// The file a save replaces: a symbolic link is followed to what it names,
// so that the new line goes there and the link stays a link.
fs::path resolvedTarget(const fs::path& file) {
  fs::path target = file;
  for (int links = 0;; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error)) || error) return target;
    if (links == kMaxLinks) throw FatalError(withError("Cannot replace file", ELOOP), file.string());
    const fs::path next = fs::read_symlink(target, error);
    if (error) throw FatalError(withError("Cannot replace file", error.value()), file.string());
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

// The directory takes no new file, yet the file itself may be writable:
// then the line is written over the old one. Unlike the rename this cannot
// be atomic, and a failure midway leaves a mix; the new line is written
// first and the file cut to its length only after, so the file is never
// shorter than the old line, and once the new line is complete its line
// end stops the reader before any rest of the old one.
void rewriteInPlace(int dir, const fs::path& target, const std::vector<OutputTextFile::Item>& items,
                    int creationError) {
  const int descriptor = ::openat(dir, target.filename().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) throw FatalError(withError("Cannot create file", creationError), target.string());
  OutputTextFile out(descriptor, target);
  out.writeItems(items);
  out.close();
}

void replaceFile(const fs::path& target, const std::vector<OutputTextFile::Item>& items) {
  const fs::path dirPath = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  const Descriptor dir(::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) throw FatalError(withError("Cannot create file", errno), target.string());

  struct stat old {};
  const bool hadOld = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);

  const std::string prefix = "." + name + kTemporaryMark;
  removeStaleTemporaries(dirPath, prefix);

  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < kNameAttempts && descriptor < 0; ++attempt) {
    temporary = prefix + std::to_string(::getpid()) + "-" + randomPart();
    descriptor = ::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    const int error = errno;
    if (hadOld && (error == EACCES || error == EPERM || error == EROFS)) {
      rewriteInPlace(dir.get(), target, items, error);
      return;
    }
    throw FatalError(withError("Cannot create file", error), target.string());
  }

  try {
    Descriptor owned(descriptor);
    // The new file keeps the old one's permission bits (a private 600 stays
    // private); a first one gets the usual 666 less the umask.
    if (hadOld && ::fchmod(owned.get(), old.st_mode & 07777) != 0)
      throw FatalError(withError("Cannot create file", errno), target.string());
    OutputTextFile out(owned.release(), dirPath / temporary);
    out.writeItems(items);
    out.close();
    if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0)
      throw FatalError(withError("Cannot replace file", errno), target.string());
  } catch (const FatalError&) {
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    throw;
  }
  // The rename is on the disc only once the directory is.
  if (::fsync(dir.get()) != 0) throw FatalError(withError("Cannot flush directory", errno), target.string());
}

}  // namespace

void readSettings(Settings& s, const fs::path& file) {
  try {
    InputTextFile in(file);
    s.timeZone = static_cast<float>(in.readNumber());
    s.placeName = in.readText();
    in.close();
  } catch (const FatalError& e) {
    throw FatalError(e.condition(), reportedName(file));
  }
}

void writeSettings(const Settings& s, const fs::path& file) {
  try {
    replaceFile(resolvedTarget(file), {s.timeZone, s.placeName});
  } catch (const FatalError& e) {
    // The report names the settings file; the temporary is our own detail.
    throw FatalError(e.condition(), reportedName(file));
  }
}

}  // namespace lc
