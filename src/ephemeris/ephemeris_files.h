#pragma once
// Where the precise model's data files are, checked before a run.

#include <stdexcept>
#include <string>

namespace lc {

// The files cannot be read: exit status 1, naming the directories searched.
struct DataFilesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The directories searched, as the library takes them: $SE_EPHE_PATH (a
// colon-separated list) when set, else the Debian package's directory.
std::string ephemerisSearchPath();
// The first directory of the search path holding both data files of the
// planets and the Moon; throws DataFilesError when none does.
std::string findEphemerisDirectory();

}  // namespace lc
