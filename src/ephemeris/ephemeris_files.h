#pragma once
// The precise model's data files: found on the search path, checked against
// the digests of the files Debian ships, and handed to the library as one
// directory.

#include <stdexcept>
#include <string>
#include <vector>

namespace lc {

// The files cannot be read, are damaged, or lie where the library cannot
// take them: exit status 1, naming the file or the directories searched.
struct DataFilesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The package whose files the program knows by their SHA-256 digests.
inline constexpr const char* kKnownDataPackage = "swe-basic-data 4.0-20221111-2";

// A file the library reads for the Sun (sepl*) or the Moon (semo*).
struct EphemerisFile {
  std::string path;       // absolute
  bool verified = false;  // the digest is that of the known package's file
};

struct EphemerisFiles {
  std::string directory;             // absolute, as the library is given it
  std::vector<EphemerisFile> files;  // every Sun and Moon file in it, by name
};

// The directories searched, as the library takes them: $SE_EPHE_PATH (a list
// separated by colons or semicolons) when set, else the Debian package's
// directory.
std::string ephemerisSearchPath();

// The first directory of the search path holding both sepl_18.se1 and
// semo_18.se1 (1800 to 2399), with each of its Sun and Moon files checked.
// Throws DataFilesError when no directory holds both, or the one that does is
// a path the library cannot take.
EphemerisFiles findEphemerisFiles();

// Why `directory` cannot be handed to the library, naming it, or "" when it
// can: the library takes paths of at most 242 bytes, and splits at ':' and
// ';'.
std::string refusedDirectoryReason(const std::string& directory);

// The line that says a file served without being verified.
std::string unverifiedFileWarning(const EphemerisFile& file);

}  // namespace lc
