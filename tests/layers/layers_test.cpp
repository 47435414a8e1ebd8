// The layering table of the README holds for the whole tree: every include
// and every link of the product code is one its row allows. A small made-up
// tree shows that a forbidden edge is caught.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layers/layers.h"
#include "support/temp_dir.h"

namespace lc::test {
namespace {

namespace fs = std::filesystem;

// Reads the README of the real source tree, whose root the build supplies as LUNARCALC_SOURCE_DIR.
std::vector<Layer> projectLayers() { return parseLayerTable(readBytes(fs::path(LUNARCALC_SOURCE_DIR) / "README.md")); }

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(Layers, Table_namesEveryLibraryAndProgram) {
  const std::vector<Layer> layers = projectLayers();
  // An assertion that ends the test, because front() below needs at least one row.
  ASSERT_GE(layers.size(), 13u);
  // The order of the rows matters here: the library that uses no other has to come first.
  EXPECT_EQ(layers.front().target, "lc_core");
  EXPECT_TRUE(layers.front().uses.empty());
}

TEST(Layers, ProductCode_includesOnlyWhatItsRowAllows) {
  const std::vector<std::string> v = includeViolations(LUNARCALC_SOURCE_DIR, projectLayers());
  EXPECT_TRUE(v.empty()) << v.size() << " forbidden includes:\n" << joined(v);
}

TEST(Layers, Targets_linkExactlyTheirRow) {
  const std::vector<std::string> v = linkViolations(LUNARCALC_SOURCE_DIR, projectLayers());
  EXPECT_TRUE(v.empty()) << joined(v);
}

TEST(Layers, OnlyTheEphemerisLibraryMayIncludeTheSwissEphemeris) {
  int holders = 0;
  // Counts rows rather than naming the holder, so the check fails both when a second row gains the
  // library and when none has it.
  for (const Layer& l : projectLayers()) holders += l.outside.contains("Swiss Ephemeris") ? 1 : 0;
  EXPECT_EQ(holders, 1);
}

// A tree of two libraries where b may use a but not the other way round.
struct MadeUpTree {
  // Writes the smallest tree that both checks accept, so that each test can then break a single
  // thing. The apps folder and its empty CMake file are needed too: listing a missing folder or
  // reading a missing file throws.
  MadeUpTree() {
    fs::create_directories(dir.path() / "src/a");
    fs::create_directories(dir.path() / "src/b");
    fs::create_directories(dir.path() / "apps");
    writeBytes(dir.path() / "README.md",
               "<!-- layers -->\n| Target | Folder | Uses | Outside | What |\n|---|---|---|---|---|\n"
               "| `lc_a` | `src/a` | | | a |\n| `lc_b` | `src/b` | a | libpng | b |\n<!-- /layers -->\n");
    writeBytes(dir.path() / "src/a/a.h", "#pragma once\n#include <vector>\n");
    // Covers three allowed kinds of include: a library the row uses, the library itself and a
    // listed outside header. "b/b.h" is never created, which does no harm because only the text of
    // the line is examined.
    writeBytes(dir.path() / "src/b/b.cpp", "#include \"a/a.h\"\n#include \"b/b.h\"\n#include <png.h>\n");
    writeBytes(dir.path() / "src/CMakeLists.txt",
               "lunarcalc_library(lc_a a)\nlunarcalc_library(lc_b b PUBLIC lc_a PRIVATE PNG::PNG)\n");
    writeBytes(dir.path() / "apps/CMakeLists.txt", "");
  }
  // Reads the table and the tree afresh on every call, so changes a test makes to the files are
  // seen.
  std::vector<std::string> includes() const {
    return includeViolations(dir.path(), parseLayerTable(readBytes(dir.path() / "README.md")));
  }
  std::vector<std::string> links() const {
    return linkViolations(dir.path(), parseLayerTable(readBytes(dir.path() / "README.md")));
  }
  TempDir dir;
};

TEST(Layers, MadeUpTree_allowedEdgesPass) {
  MadeUpTree tree;
  EXPECT_TRUE(tree.includes().empty()) << joined(tree.includes());
  EXPECT_TRUE(tree.links().empty()) << joined(tree.links());
}

struct ForbiddenCase {
  const char* name;
  const char* file;
  const char* text;
  const char* expected;  // a part of the one violation reported
};

class LayersForbidden : public testing::TestWithParam<ForbiddenCase> {};

TEST_P(LayersForbidden, IsReportedNamingTheFileAndTheInclude) {
  MadeUpTree tree;
  // Adds one file to a tree that had no findings, so whatever is reported comes from this file.
  writeBytes(tree.dir.path() / GetParam().file, GetParam().text);
  const std::vector<std::string> v = tree.includes();
  // Must be exactly one: none would mean the edge was missed, and more would mean an allowed
  // include was reported too. It also guards v[0].
  ASSERT_EQ(v.size(), 1u) << joined(v);
  EXPECT_NE(v[0].find(GetParam().expected), std::string::npos) << v[0];
}

// The cases take different ways through the check. "b/b.h" from a is a known library that the row
// does not use, "ui/x.h" belongs to no row at all, and SDL.h is found by its prefix among the
// outside headers. The last case repeats the first with blanks around the "#".
const ForbiddenCase kForbidden[] = {
    {"UpwardInclude", "src/a/a.cpp", "#include \"b/b.h\"\n", "src/a/a.cpp includes \"b/b.h\""},
    {"UnknownLibrary", "src/b/c.h", "#include \"ui/x.h\"\n", "src/b/c.h includes \"ui/x.h\""},
    {"OutsideHeader", "src/a/s.cpp", "#include <SDL.h>\n", "<SDL.h> of SDL2"},
    {"SpacedDirective", "src/a/t.cpp", "  #  include \"b/b.h\"\n", "src/a/t.cpp includes \"b/b.h\""},
};

INSTANTIATE_TEST_SUITE_P(Edges, LayersForbidden, testing::ValuesIn(kForbidden),
                         [](const testing::TestParamInfo<ForbiddenCase>& i) { return std::string(i.param.name); });

TEST(Layers, MadeUpTree_folderWithoutRowIsReported) {
  MadeUpTree tree;
  // The new folder stays empty: having no row is enough to be reported.
  fs::create_directories(tree.dir.path() / "src/c");
  const std::vector<std::string> v = tree.includes();
  ASSERT_EQ(v.size(), 1u) << joined(v);
  EXPECT_EQ(v[0], "src/c has no row in the layering table");
}

TEST(Layers, MadeUpTree_linkBeyondTheRowIsReported) {
  MadeUpTree tree;
  // Breaks both rows in opposite ways. lc_a links b although its row names nothing, and lc_b no
  // longer links PNG::PNG although its row names libpng.
  writeBytes(tree.dir.path() / "src/CMakeLists.txt",
             "lunarcalc_library(lc_a a PRIVATE lc_b)\nlunarcalc_library(lc_b b PUBLIC lc_a)\n");
  const std::vector<std::string> v = tree.links();
  ASSERT_EQ(v.size(), 2u) << joined(v);
  // Findings come in the order of the table's rows, so they can be checked by index.
  EXPECT_EQ(v[0], "lc_a links b, not what its row names");
  EXPECT_EQ(v[1], "lc_b links a, not what its row names");
}

}  // namespace
}  // namespace lc::test
