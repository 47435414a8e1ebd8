#pragma once
// The layering table of the README read back, and the edges of the source
// tree and of its CMake files that it does not allow.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lc::test {

// One row: a library (or program), its folder, the libraries it may use
// (by their folder's last part: "core", "ui") and the outside libraries.
struct Layer {
  std::string target;  // "lc_core", "lunarcalc-ephem"
  std::string folder;  // "src/core", "apps/lunarcalc-ephem"
  std::set<std::string> uses;
  std::set<std::string> outside;
};

// The rows between the "<!-- layers -->" and "<!-- /layers -->" marks.
std::vector<Layer> parseLayerTable(std::string_view readme);

// What an include may name: the short name of a folder under src/.
std::string shortName(const std::string& folder);

// Every include of the product code (the folders of the table) that its
// row does not allow, and every folder under src/ or apps/ without a row,
// as one line each: "src/core/x.h includes \"ui/y.h\"".
std::vector<std::string> includeViolations(const std::filesystem::path& root, const std::vector<Layer>& layers);

// Every library call and program link in the CMake files that does not
// name exactly its row's libraries and outside libraries.
std::vector<std::string> linkViolations(const std::filesystem::path& root, const std::vector<Layer>& layers);

}  // namespace lc::test
