#pragma once
// The settings file: one line, the time zone, a comma and the place name in
// double quotes, ended by CR LF.

#include <filesystem>
#include <string>

namespace lc {

// Where the programs look for it: the current directory.
inline const std::filesystem::path kSettingsFile = "MARELO.DAT";

struct Settings {
  float timeZone = 0;     // hours east of Greenwich
  std::string placeName;  // shown after the local time
};

// Sets timeZone and placeName; throws FatalError ("File not found",
// "Input past end of file", "Not a regular file", "Line too long").
void readSettings(Settings& s, const std::filesystem::path& file);
// Replaces the file with the current values, keeping its permission bits;
// a symbolic link stays and the file it names is replaced. A failure throws
// FatalError and leaves the old file as it was, except where the directory
// takes no new file and the file is written over in place.
void writeSettings(const Settings& s, const std::filesystem::path& file);

}  // namespace lc
