#include "planning/site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace lc {

namespace {

constexpr std::size_t kMaxFileBytes = 1024;

// ---- the site text ----

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> fieldsOf(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
    fields.push_back(text.substr(start, comma - start));
  fields.push_back(text.substr(start));
  return fields;
}

// A decimal number filling the whole field, a leading '+' allowed; nullopt
// for anything else, infinities and NaN included.
std::optional<double> numberOf(std::string_view field) {
  std::string_view s = trimmed(field);
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The shortest text that reads back as the same double.
std::string textOf(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;  // 32 characters hold every double
  return std::string(buffer, end);
}

// What is out of range in the site, or "" when nothing is.
std::string rangeProblem(const Site& site) {
  if (!(std::fabs(site.latitudeDeg) <= 90))
    return "the latitude " + textOf(site.latitudeDeg) + " is outside -90..90 degrees";
  if (!(std::fabs(site.longitudeDeg) <= 180))
    return "the longitude " + textOf(site.longitudeDeg) + " is outside -180..180 degrees";
  if (!(site.heightM >= -500 && site.heightM <= 9000))
    return "the height " + textOf(site.heightM) + " is outside -500..9000 m";
  return "";
}

std::string siteLine(const Site& site) {
  return textOf(site.latitudeDeg) + "," + textOf(site.longitudeDeg) + "," + textOf(site.heightM) + "\n";
}

// ---- the file ----

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw SiteError(file.string() + ": " + what);
}
[[noreturn]] void failWithErrno(const std::filesystem::path& file, const std::string& action) {
  fail(file, action + ": " + std::strerror(errno));
}

// Closes the descriptor it holds at the end of the scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting what close reports (a delayed write error).
  int close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// At most kMaxFileBytes + 1 bytes, so an over-long file shows as such.
std::string readCapped(const Descriptor& in, const std::filesystem::path& file) {
  std::string bytes(kMaxFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(in.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWithErrno(file, "cannot read");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// The file's single line without its end (LF or CR LF; the last line may
// lack one).
std::string onlyLineOf(std::string bytes, const std::filesystem::path& file) {
  if (bytes.ends_with('\n')) bytes.pop_back();
  if (bytes.ends_with('\r')) bytes.pop_back();
  if (bytes.find_first_of("\r\n") != std::string::npos) fail(file, "holds more than one line");
  if (trimmed(bytes).empty()) fail(file, "is empty");
  return bytes;
}

void writeAll(int fd, const std::string& bytes, const std::filesystem::path& file) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWithErrno(file, "cannot write");
    done += static_cast<std::size_t>(n);
  }
}

// The directory and any missing parents, each private to the user.
void makeDirectories(const std::filesystem::path& dir, const std::filesystem::path& file) {
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return;
  if (errno == ENOENT && dir.parent_path() != dir) {
    makeDirectories(dir.parent_path(), file);
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return;
  }
  failWithErrno(file, "cannot create the directory " + dir.string());
}

// The new line goes to a temporary of a random name beside the file, which
// mkstemp creates exclusively (a link planted under that name makes it fail,
// never writes through), then replaces the file by a rename once on disc.
void replaceWith(const std::string& bytes, const std::filesystem::path& file) {
  std::string temporary = (file.parent_path() / ".site-XXXXXX").string();
  Descriptor out(::mkstemp(temporary.data()));
  if (out.get() < 0) failWithErrno(file, "cannot create a temporary file");
  try {
    writeAll(out.get(), bytes, file);
    if (::fsync(out.get()) != 0) failWithErrno(file, "cannot write");
    if (out.close() != 0) failWithErrno(file, "cannot write");
    if (::rename(temporary.c_str(), file.c_str()) != 0) failWithErrno(file, "cannot replace");
  } catch (const SiteError&) {
    ::unlink(temporary.c_str());
    throw;
  }
}

// The rename itself reaches the disc only with its directory.
void syncDirectory(const std::filesystem::path& file) {
  Descriptor dir(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) failWithErrno(file, "cannot sync its directory");
}

}  // namespace

Site parseSite(const std::string& text) {
  const auto problem = [&](const std::string& what) { return SiteError("site \"" + text + "\": " + what); };
  const std::vector<std::string_view> fields = fieldsOf(text);
  if (fields.size() < 2 || fields.size() > 3) throw problem("expected LAT,LON or LAT,LON,HEIGHT_M");
  const std::string names[] = {"latitude", "longitude", "height"};
  double values[3] = {0, 0, 0};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<double> value = numberOf(fields[i]);
    if (!value) throw problem("the " + names[i] + " \"" + std::string(trimmed(fields[i])) + "\" is not a number");
    values[i] = *value;
  }
  const Site site{values[0], values[1], values[2]};
  if (const std::string range = rangeProblem(site); !range.empty()) throw problem(range);
  return site;
}

std::filesystem::path siteFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && std::filesystem::path(config).is_absolute())
    return std::filesystem::path(config) / "lunarcalc" / "site";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config" / "lunarcalc" / "site";
  throw SiteError("no site file: neither XDG_CONFIG_HOME nor HOME is set");
}

std::optional<Site> readSiteFile() {
  const std::filesystem::path file = siteFilePath();
  // Non-blocking, so that a FIFO planted there cannot stall the open.
  Descriptor in(::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0 && errno == ENOENT) return std::nullopt;
  if (in.get() < 0) failWithErrno(file, "cannot open");
  struct stat status {};
  if (::fstat(in.get(), &status) != 0) failWithErrno(file, "cannot read");
  if (!S_ISREG(status.st_mode)) fail(file, "is not a regular file");
  const std::string bytes = readCapped(in, file);
  if (bytes.size() > kMaxFileBytes) fail(file, "is longer than 1 KiB");
  try {
    return parseSite(onlyLineOf(bytes, file));
  } catch (const SiteError& e) {
    fail(file, e.what());
  }
}

void writeSiteFile(const Site& site) {
  const std::filesystem::path file = siteFilePath();
  if (const std::string range = rangeProblem(site); !range.empty()) fail(file, range);
  makeDirectories(file.parent_path(), file);
  replaceWith(siteLine(site), file);
  syncDirectory(file);
}

}  // namespace lc
