// The settings reader on arbitrary file contents; whatever it accepts must
// come back the same after a save and a second read.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "settings/settings_file.h"
#include "core/fatal_error.h"

namespace {

// One directory per process: mkdtemp is slow enough to matter per input.
const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    char name[] = "/tmp/lunarcalc-fuzz-settings-XXXXXX";
    if (!mkdtemp(name)) {
      std::perror("mkdtemp");
      std::abort();
    }
    return std::filesystem::path(name);
  }();
  return dir;
}

bool sameZone(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path input = scratch() / "IN.DAT";
  const std::filesystem::path saved = scratch() / "OUT.DAT";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  lc::Settings first;
  try {
    lc::readSettings(first, input);
  } catch (const lc::FatalError&) {
    return 0;
  }
  lc::writeSettings(first, saved);
  lc::Settings second;
  lc::readSettings(second, saved);
  if (!sameZone(first.timeZone, second.timeZone) || first.placeName != second.placeName) {
    std::fprintf(stderr, "round trip changed the settings: zone %.9g -> %.9g, place \"%s\" -> \"%s\"\n",
                 static_cast<double>(first.timeZone), static_cast<double>(second.timeZone), first.placeName.c_str(),
                 second.placeName.c_str());
    std::abort();
  }
  return 0;
}
