#pragma once
// The settings file: one line, the time zone, a comma and the place name in
// double quotes, ended by CR LF.

#include <filesystem>

#include "app/app_state.h"

namespace lc {

// Sets timeZone and placeName; throws FatalError ("File not found",
// "Input past end of file").
void readSettings(AppState& s, const std::filesystem::path& file);
// Replaces the file with the current values. A failure throws FatalError
// and leaves the old file as it was.
void writeSettings(const AppState& s, const std::filesystem::path& file);

}  // namespace lc
