#include "ephemeris/ephemeris_files.h"

#include <swephexp.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/sha256.h"

namespace lc {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPackageDirectory = "/usr/share/libswe/ephe";
// The files of swe-basic-data for 1800 to 2399.
constexpr const char* kFiles[] = {"sepl_18.se1", "semo_18.se1"};

// The files as the Debian package ships them (digests of the files in
// /usr/share/libswe/ephe from swe-basic-data 4.0-20221111-2, whose MD5 sums
// match the package's own list).
struct KnownFile {
  const char* name;
  std::uintmax_t bytes;
  const char* sha256;
};
constexpr KnownFile kKnown[] = {
    {"sepl_18.se1", 484055, "0b7e416e3c1be9e6a0dd1d711dae7f7685793a0e7df13f76363a493dc27b6ea1"},
    {"semo_18.se1", 1304771, "ecfa54dbf5bc0b5a9bc3e04ed28629a821e98625eacae38f4070593bba0e2980"},
};

// The library's names for the files of the planets and of the Moon, each of
// 600 years: sepl_18.se1 from 1800, seplm06.se1 from 600 BC.
const std::regex kSunOrMoonFile("se(pl|mo)[_m][0-9][0-9]\\.se1");

// The library's path holds AS_MAXCH bytes with a '/' and a file name of up
// to 12 added (sweph.c, swe_set_ephe_path).
constexpr std::size_t kLongestDirectory = AS_MAXCH - 1 - 13;

bool readable(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  char first = 0;
  return static_cast<bool>(in.read(&first, 1));
}

std::string fileDigest(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  Sha256 hash;
  std::string buffer(1 << 16, '\0');
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    hash.update(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  if (in.bad()) throw DataFilesError("cannot read the ephemeris data file " + file.string());
  return hash.hexDigest();
}

// Known by name, size and digest; the digest is taken only where name and
// size match.
bool verified(const fs::path& file) {
  const std::string name = file.filename().string();
  std::error_code error;
  const std::uintmax_t bytes = fs::file_size(file, error);
  for (const KnownFile& k : kKnown)
    if (name == k.name && !error && bytes == k.bytes) return fileDigest(file) == k.sha256;
  return false;
}

std::vector<EphemerisFile> sunAndMoonFiles(const fs::path& directory) {
  std::vector<EphemerisFile> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (!std::regex_match(entry.path().filename().string(), kSunOrMoonFile)) continue;
    files.push_back({entry.path().string(), verified(entry.path())});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

}  // namespace

std::string ephemerisSearchPath() {
  const char* path = std::getenv("SE_EPHE_PATH");
  return path && *path ? path : kPackageDirectory;
}

std::string refusedDirectoryReason(const std::string& directory) {
  if (directory.size() > kLongestDirectory)
    return "the ephemeris data directory is " + std::to_string(directory.size()) +
           " bytes long; the ephemeris library takes at most " + std::to_string(kLongestDirectory) + ": " + directory;
  if (directory.find_first_of(";:\\") != std::string::npos)
    return "the ephemeris data directory holds a ':', ';' or '\\', which the ephemeris library does not take: " +
           directory;
  return "";
}

EphemerisFiles findEphemerisFiles() {
  const std::string path = ephemerisSearchPath();
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of(":;", start), path.size());
    const std::string directory = path.substr(start, end - start);
    start = end + 1;
    if (directory.empty()) continue;
    bool all = true;
    for (const char* file : kFiles) all = all && readable(fs::path(directory) / file);
    if (!all) continue;
    std::error_code error;
    const fs::path absolute = fs::absolute(directory, error).lexically_normal();
    std::string full = absolute.string();
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    if (const std::string reason = refusedDirectoryReason(full); !reason.empty()) throw DataFilesError(reason);
    try {
      return {full, sunAndMoonFiles(full)};
    } catch (const fs::filesystem_error& e) {
      throw DataFilesError("cannot list the ephemeris data directory " + full + ": " + e.code().message());
    }
  }
  throw DataFilesError("cannot read the ephemeris data files sepl_18.se1 and semo_18.se1 in " + path +
                       " (install swe-basic-data, set SE_EPHE_PATH to their directory, or use --model classic)");
}

std::string unverifiedFileWarning(const EphemerisFile& file) {
  return "the ephemeris data file " + file.path + " cannot be verified (it is not one of " + kKnownDataPackage +
         "); using it";
}

}  // namespace lc
