#include "settings/settings_file.h"

#include <cstring>
#include <system_error>

#include "core/atomic_replace.h"
#include "core/fatal_error.h"
#include "core/text_file.h"

namespace lc {

namespace fs = std::filesystem;

namespace {

// The settings file is often a link to one copy shared by several program
// folders, so a save writes through it and the link stays. It may also sit
// in a folder the user cannot add files to (a shared install) while the
// file itself is the user's to write: then it is written over in place.
// A first file is as open as the umask lets it be, like any file the user
// makes.
constexpr ReplacePolicy kSettingsPolicy{.links = LinkPolicy::WriteThrough,
                                        .temporaryMark = ".lunarcalc-",
                                        .newFileMode = 0666,
                                        .writeInPlaceWhenDirectoryRefuses = true};

std::string conditionOf(const ReplaceError& e) {
  switch (e.step()) {
    case ReplaceStep::FollowLink:
    case ReplaceStep::Rename: return "Cannot replace file";
    case ReplaceStep::CreateTemporary: return "Cannot create file";
    case ReplaceStep::Write: return "Cannot write file";
    case ReplaceStep::Flush: return "Cannot flush file";
    case ReplaceStep::Close: return "Cannot close file";
    case ReplaceStep::FlushDirectory: return "Cannot flush directory";
  }
  return "Cannot replace file";
}

// The settings file as a report names it: its full path, so the user knows
// which directory the program looked in.
std::string reportedName(const fs::path& file) {
  std::error_code error;
  const fs::path full = fs::absolute(file, error);
  return error ? file.string() : full.string();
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
  const std::string line = textFileLine({s.timeZone, s.placeName}, reportedName(file));
  try {
    replaceFile(file, line, kSettingsPolicy);
  } catch (const ReplaceError& e) {
    throw FatalError(conditionOf(e) + ": " + std::strerror(e.error()), reportedName(file));
  }
}

}  // namespace lc
