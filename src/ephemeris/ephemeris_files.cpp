#include "ephemeris/ephemeris_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lc {

namespace {

constexpr const char* kPackageDirectory = "/usr/share/libswe/ephe";
// The files of swe-basic-data for 1800 to 2399.
constexpr const char* kFiles[] = {"sepl_18.se1", "semo_18.se1"};

bool readable(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  char first = 0;
  return static_cast<bool>(in.read(&first, 1));
}

}  // namespace

std::string ephemerisSearchPath() {
  const char* path = std::getenv("SE_EPHE_PATH");
  return path && *path ? path : kPackageDirectory;
}

std::string findEphemerisDirectory() {
  const std::string path = ephemerisSearchPath();
  std::istringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (directory.empty()) continue;
    bool all = true;
    for (const char* file : kFiles) all = all && readable(std::filesystem::path(directory) / file);
    if (all) return directory;
  }
  throw DataFilesError("cannot read the ephemeris data files sepl_18.se1 and semo_18.se1 in " + path +
                       " (install swe-basic-data, set SE_EPHE_PATH to their directory, or use --model classic)");
}

}  // namespace lc
