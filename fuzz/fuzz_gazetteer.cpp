// The gazetteer reader on arbitrary file contents: it loads the file or
// throws GazetteerError, and what it loads holds positions on the Moon that
// its lookups and searches serve.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "planning/gazetteer.h"

namespace {

// One directory per process: mkdtemp is slow enough to matter per input.
const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    char name[] = "/tmp/lunarcalc-fuzz-gazetteer-XXXXXX";
    if (!mkdtemp(name)) {
      std::perror("mkdtemp");
      std::abort();
    }
    return std::filesystem::path(name);
  }();
  return dir;
}

[[noreturn]] void fault(const char* what, const lc::LunarFeature& f) {
  std::fprintf(stderr, "%s: \"%s\" %.17g %.17g %.17g\n", what, f.name.c_str(), f.latitudeDeg, f.longitudeDeg,
               f.diameterKm);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = scratch() / lc::kGazetteerFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::optional<lc::Gazetteer> loaded;
  try {
    loaded.emplace(lc::Gazetteer::load(file));
  } catch (const lc::GazetteerError&) {
    return 0;
  }
  const lc::Gazetteer& g = *loaded;
  for (const lc::LunarFeature& f : g.features()) {
    if (!(f.latitudeDeg >= -90 && f.latitudeDeg <= 90)) fault("latitude outside -90..90", f);
    if (!(f.longitudeDeg >= -180 && f.longitudeDeg <= 180)) fault("longitude outside -180..180", f);
    if (!(f.diameterKm >= 0) || !std::isfinite(f.diameterKm)) fault("diameter not a finite size", f);
  }
  // Each of the first names is found again, or said to be shared; the whole
  // list is searched by an empty text.
  const std::size_t checked = std::min<std::size_t>(g.features().size(), 8);
  for (std::size_t i = 0; i < checked; ++i) {
    const lc::LunarFeature& f = g.features()[i];
    const lc::Lookup found = g.lookup(f.name);
    if (!found.found && !found.ambiguous) fault("a loaded name is not found", f);
    if (found.found && lc::foldName(found.found->name) != lc::foldName(f.name)) fault("another name found", f);
  }
  if (g.search("").size() != g.features().size()) {
    std::fprintf(stderr, "an empty search lists %zu of %zu features\n", g.search("").size(), g.features().size());
    std::abort();
  }
  g.lookup("Copernicus");
  return 0;
}
