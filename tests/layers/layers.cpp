/*
 * Checks a source tree against the layering table in its README. parseLayerTable turns the marked
 * rows into Layer values, and the two checks compare those with what the files say:
 * includeViolations reads the include lines of sources, linkViolations the calls in two CMake
 * files. Both work on text alone, so nothing is compiled and included files need not exist.
 * Findings come back as lines of text, and an empty list means that the tree agrees with the
 * table. Unreadable input or a malformed table throws instead.
 */
#include "layers/layers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace lc::test {

namespace {

namespace fs = std::filesystem;

// The outside libraries by the headers that belong to them, and by the
// names CMake links them with. An angle include that matches none of these
// is the C++ or C library, or the system's.
struct Outside {
  // Compared as it stands with the names in a row's outside cell, so the README has to use the
  // same spelling.
  std::string name;
  std::vector<std::string> headerPrefixes;
  std::vector<std::string> cmakeNames;
};

const std::vector<Outside>& outsideLibraries() {
  static const std::vector<Outside> all = {
      {"Swiss Ephemeris", {"swephexp.h", "sweodef.h", "swephlib.h", "sweph.h"}, {"${SWE_STATIC}", "PkgConfig::SWE"}},
      {"libpng", {"png.h", "pngconf.h"}, {"PNG::PNG"}},
      {"SDL2", {"SDL.h", "SDL_", "SDL2/"}, {"PkgConfig::SDL2"}},
      {"CLI11", {"CLI/"}, {"CLI11::CLI11"}},
      {"CCTZ", {"cctz/"}, {"cctz", "${CCTZ_LIBRARY}", "PkgConfig::CCTZ"}},
      {"libjpeg", {"jpeglib.h", "turbojpeg.h"}, {"JPEG::JPEG"}},
      {"zlib", {"zlib.h"}, {"ZLIB::ZLIB"}},
      {"nlohmann-json", {"nlohmann/"}, {"nlohmann_json::nlohmann_json"}},
      {"GoogleTest", {"gtest/", "gmock/"}, {"GTest::gtest", "GTest::gtest_main", "GTest::gmock"}},
  };
  return all;
}

// Backticks count as blanks, so a table cell "`src/a`" comes out as "src/a". A text of nothing but
// blanks gives an empty string.
std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t`");
  if (b == std::string_view::npos) return "";
  const auto e = s.find_last_not_of(" \t`");
  return std::string(s.substr(b, e - b + 1));
}

// Takes only text closed by a bar, so anything after the last bar is dropped. "| `lc_a` | `src/a`
// | | | a |" gives "lc_a", "src/a", "", "" and "a": empty cells are kept, since the columns are
// read by position.
std::vector<std::string> cells(std::string_view row) {
  std::vector<std::string> out;
  std::size_t start = row.find('|') + 1;
  for (std::size_t bar; (bar = row.find('|', start)) != std::string_view::npos; start = bar + 1)
    out.push_back(trim(row.substr(start, bar - start)));
  return out;
}

// Empty items are left out, so an empty cell gives an empty set, meaning that nothing is allowed.
std::set<std::string> commaList(const std::string& text) {
  std::set<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    if (const std::string t = trim(item); !t.empty()) out.insert(t);
  return out;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Matches by prefix, so "SDL_" covers every header that begins with it and "CLI/" a whole folder.
// Null means that no listed library owns the header.
const Outside* outsideOfHeader(const std::string& header) {
  for (const Outside& o : outsideLibraries())
    for (const std::string& prefix : o.headerPrefixes)
      if (header.starts_with(prefix)) return &o;
  return nullptr;
}

// Unlike headers, link names must match in full. Keywords such as PRIVATE therefore give null.
const Outside* outsideOfCmakeName(const std::string& token) {
  for (const Outside& o : outsideLibraries())
    if (std::find(o.cmakeNames.begin(), o.cmakeNames.end(), token) != o.cmakeNames.end()) return &o;
  return nullptr;
}

// The includes of one file, as written: "core/calendar.h" or <png.h>.
struct Include {
  std::string name;
  bool angle = false;
};

std::vector<Include> includesOf(const fs::path& file) {
  // The first group is the opening quote or bracket, the second the name between the marks. Blanks
  // are accepted before and after the "#".
  static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::stringstream in(readText(file));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, pattern)) out.push_back({m[2].str(), m[1].str() == "<"});
  }
  return out;
}

// Returns the finding as text, or an empty string when the include is allowed.
std::string includeViolation(const Layer& layer, const std::string& relative, const Include& inc,
                             const std::set<std::string>& libraryNames) {
  if (inc.angle) {
    const Outside* o = outsideOfHeader(inc.name);
    if (o && !layer.outside.contains(o->name))
      return relative + " includes <" + inc.name + "> of " + o->name + ", which " + layer.target + " may not use";
    return "";
  }
  const auto slash = inc.name.find('/');
  if (slash == std::string::npos) return "";  // beside the including file
  const std::string library = inc.name.substr(0, slash);
  // A library may include its own headers by its short name without listing itself. This holds
  // only under src/, because a program's folder name is not a library name.
  if (library == shortName(layer.folder) && layer.folder.starts_with("src/")) return "";
  // Being listed in the row is not enough: the name must also belong to a src/ folder that has a
  // row of its own.
  if (!libraryNames.contains(library) || !layer.uses.contains(library))
    return relative + " includes \"" + inc.name + "\", which " + layer.target + " may not use";
  return "";
}

// The calls "lunarcalc_library(NAME DIR ...)" and
// "target_link_libraries(NAME PRIVATE ...)" of a CMake file: each target
// with the words after its name.
std::map<std::string, std::vector<std::string>> linkCalls(const std::string& cmake) {
  // The arguments run to the first closing parenthesis and may span several lines.
  static const std::regex call(R"((lunarcalc_library|target_link_libraries)\(([^)]*)\))");
  std::map<std::string, std::vector<std::string>> out;
  for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), call); it != std::sregex_iterator(); ++it) {
    std::stringstream words((*it)[2].str());
    std::string target;
    words >> target;
    // Calls for the same target add to one list. "lunarcalc_library(lc_b b PUBLIC lc_a PRIVATE
    // PNG::PNG)" gives lc_b the words b, PUBLIC, lc_a, PRIVATE and PNG::PNG; linkViolations sorts
    // out which of them count.
    auto& list = out[target];
    for (std::string w; words >> w;) list.push_back(w);
  }
  return out;
}

// The row whose folder holds the file most closely: a folder inside
// another's belongs to its own row.
const Layer* ownerOf(const std::string& relative, const std::vector<Layer>& layers) {
  const Layer* owner = nullptr;
  // The added slash keeps "src/ab/x.h" from matching a row for "src/a".
  for (const Layer& l : layers)
    if (relative.starts_with(l.folder + "/") && (!owner || l.folder.size() > owner->folder.size())) owner = &l;
  return owner;
}

}  // namespace

std::string shortName(const std::string& folder) { return fs::path(folder).filename().string(); }

std::vector<Layer> parseLayerTable(std::string_view readme) {
  const auto begin = readme.find("<!-- layers -->");
  const auto end = readme.find("<!-- /layers -->");
  if (begin == std::string_view::npos || end == std::string_view::npos || end < begin)
    throw std::runtime_error("the README has no layering table between <!-- layers --> marks");
  std::vector<Layer> layers;
  std::stringstream in{std::string(readme.substr(begin, end - begin))};
  int row = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("|")) continue;
    // Rows are counted only among lines that start with a bar, so blank lines and the opening mark
    // do not shift the count.
    if (++row <= 2) continue;  // the header and its rule
    const std::vector<std::string> c = cells(line);
    // Cells after the fourth are free text and are ignored.
    if (c.size() < 4) throw std::runtime_error("a layering row with fewer than four cells: " + line);
    layers.push_back({c[0], c[1], commaList(c[2]), commaList(c[3])});
  }
  return layers;
}

// Compares folders in both directions before trusting the rows: first folders without a row, then
// rows without a folder. The names of all libraries are gathered beforehand, because a row may use
// a library listed further down.
std::vector<std::string> includeViolations(const fs::path& root, const std::vector<Layer>& layers) {
  std::vector<std::string> out;
  std::set<std::string> libraryNames, folders;
  for (const Layer& l : layers) {
    folders.insert(l.folder);
    if (l.folder.starts_with("src/")) libraryNames.insert(shortName(l.folder));
  }
  for (const char* top : {"src", "apps"}) {
    // Only direct children of src/ and apps/ need a row. Both folders must exist, since the
    // iterator throws otherwise.
    for (const fs::directory_entry& d : fs::directory_iterator(root / top))
      if (d.is_directory() && !folders.contains(std::string(top) + "/" + d.path().filename().string()))
        out.push_back(std::string(top) + "/" + d.path().filename().string() + " has no row in the layering table");
  }
  for (const Layer& layer : layers) {
    const fs::path dir = root / layer.folder;
    if (!fs::is_directory(dir)) {
      out.push_back(layer.folder + " is in the table but not in the tree");
      continue;
    }
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(dir)) {
      const std::string ext = f.path().extension().string();
      if (!f.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string relative = fs::relative(f.path(), root).string();
      // Compares addresses, which works because ownerOf points into the same vector that this loop
      // walks by reference. Without the check, a file in a nested folder with its own row would
      // also be judged by the outer row.
      if (ownerOf(relative, layers) != &layer) continue;
      for (const Include& inc : includesOf(f.path()))
        if (std::string v = includeViolation(layer, relative, inc, libraryNames); !v.empty()) out.push_back(v);
    }
  }
  return out;
}

std::vector<std::string> linkViolations(const fs::path& root, const std::vector<Layer>& layers) {
  std::map<std::string, std::vector<std::string>> calls;
  for (const char* file : {"src/CMakeLists.txt", "apps/CMakeLists.txt"})
    for (auto& [target, words] : linkCalls(readText(root / file))) {
      // A target may be declared in one file and linked further in the other, so the words of both
      // are merged before any row is judged.
      auto& all = calls[target];
      all.insert(all.end(), words.begin(), words.end());
    }
  std::vector<std::string> out;
  for (const Layer& layer : layers) {
    const auto found = calls.find(layer.target);
    if (found == calls.end()) {
      out.push_back(layer.target + " is linked nowhere in src/ or apps/CMakeLists.txt");
      continue;
    }
    std::set<std::string> uses, outside;
    for (const std::string& w : found->second) {
      // "lc_core" becomes "core", the form in which the table lists the libraries a row may use.
      if (w.starts_with("lc_")) uses.insert(w.substr(3));
      if (const Outside* o = outsideOfCmakeName(w)) outside.insert(o->name);
    }
    // Tests for equality, not for a subset: a library the row names but the target does not link
    // is reported as well.
    if (uses != layer.uses || outside != layer.outside) {
      std::string have;
      for (const std::string& u : uses) have += " " + u;
      for (const std::string& o : outside) have += " [" + o + "]";
      out.push_back(layer.target + " links" + (have.empty() ? " nothing" : have) + ", not what its row names");
    }
  }
  return out;
}

}  // namespace lc::test
