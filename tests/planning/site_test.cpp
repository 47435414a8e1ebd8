// The observer's site: the text typed for it, and the configuration file
// that keeps it, written atomically and never through a link.

#include "planning/site.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/stray_files.h"
#include "support/temp_dir.h"
#include "support/scoped_env.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

// ---- the text ----

struct GoodText {
  const char* name;
  const char* text;
  Site site;
};

void PrintTo(const GoodText& c, std::ostream* out) { *out << c.name; }

class SiteParseGood : public testing::TestWithParam<GoodText> {};

TEST_P(SiteParseGood, ParseSite_readsTheNumbers) {
  const Site s = parseSite(GetParam().text);
  EXPECT_EQ(s.latitudeDeg, GetParam().site.latitudeDeg);
  EXPECT_EQ(s.longitudeDeg, GetParam().site.longitudeDeg);
  EXPECT_EQ(s.heightM, GetParam().site.heightM);
}

INSTANTIATE_TEST_SUITE_P(Site, SiteParseGood,
                         testing::Values(GoodText{"NoHeight", "29,-81", {29, -81, 0}},
                                         GoodText{"WithHeight", "78.22,15.65,28", {78.22, 15.65, 28}},
                                         GoodText{"Spaces", " -33.92 , 18.42 , 10.5 ", {-33.92, 18.42, 10.5}},
                                         GoodText{"PlusSigns", "+51.5,+0.13,+35", {51.5, 0.13, 35}},
                                         GoodText{"Exponents", "2.9e1,-8.1e1", {29, -81, 0}},
                                         GoodText{"NorthEastLimits", "90,180,9000", {90, 180, 9000}},
                                         GoodText{"SouthWestLimits", "-90,-180,-500", {-90, -180, -500}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadText {
  const char* name;
  const char* text;
  const char* says;  // part of the message
};

void PrintTo(const BadText& c, std::ostream* out) { *out << c.name; }

class SiteParseBad : public testing::TestWithParam<BadText> {};

TEST_P(SiteParseBad, ParseSite_throwsNamingTheFault) {
  try {
    parseSite(GetParam().text);
    FAIL() << "accepted";
  } catch (const SiteError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Site, SiteParseBad,
    testing::Values(BadText{"Empty", "", "expected LAT,LON or LAT,LON,HEIGHT_M"},
                    BadText{"OneNumber", "29", "expected LAT,LON or LAT,LON,HEIGHT_M"},
                    BadText{"FourNumbers", "29,-81,0,5", "expected LAT,LON or LAT,LON,HEIGHT_M"},
                    BadText{"Semicolons", "29;-81", "expected LAT,LON or LAT,LON,HEIGHT_M"},
                    BadText{"WordLatitude", "north,-81", "the latitude \"north\" is not a number"},
                    BadText{"WordLongitude", "29,west", "the longitude \"west\" is not a number"},
                    BadText{"EmptyLongitude", "29,,10", "the longitude \"\" is not a number"},
                    BadText{"UnitOnHeight", "29,-81,10m", "the height \"10m\" is not a number"},
                    BadText{"SpaceInNumber", "2 9,-81", "the latitude \"2 9\" is not a number"},
                    BadText{"DoubleSign", "+-29,-81", "the latitude \"+-29\" is not a number"},
                    BadText{"NotANumber", "nan,0", "the latitude \"nan\" is not a number"},
                    BadText{"Infinite", "0,inf", "the longitude \"inf\" is not a number"},
                    BadText{"LatitudePastPole", "90.01,0", "the latitude 90.01 is outside -90..90 degrees"},
                    BadText{"LatitudeSouthPastPole", "-91,0", "the latitude -91 is outside -90..90 degrees"},
                    BadText{"LongitudePastDateLine", "0,180.5", "the longitude 180.5 is outside -180..180 degrees"},
                    BadText{"TooHigh", "0,0,9001", "the height 9001 is outside -500..9000 m"},
                    BadText{"TooDeep", "0,0,-500.5", "the height -500.5 is outside -500..9000 m"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the file ----


class SiteFile : public testing::Test {
 protected:
  test::TempDir config;
  test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.path().c_str()};
  fs::path directory = config.path() / "lunarcalc";
  fs::path file = directory / "site";
};

TEST_F(SiteFile, SiteFilePath_followsTheXdgRules) {
  EXPECT_EQ(siteFilePath(), file);
  const test::ScopedEnv home("HOME", "/home/observer");
  for (const char* ignored : {"", "relative/config"}) {
    const test::ScopedEnv xdgOther("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(siteFilePath(), fs::path("/home/observer/.config/lunarcalc/site")) << ignored;
  }
  const test::ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(siteFilePath(), fs::path("/home/observer/.config/lunarcalc/site"));
  const test::ScopedEnv noHome("HOME", nullptr);
  EXPECT_THROW(siteFilePath(), SiteError);
}

TEST_F(SiteFile, ReadSiteFile_givesNothingWithoutAFile) { EXPECT_EQ(readSiteFile(), std::nullopt); }

// Without an absolute directory in either variable there is no place for a
// site: nothing is read (a command that needs no site runs), and only
// showing or saving the site, which need the place, fail.
TEST_F(SiteFile, ReadSiteFile_givesNothingWhereTheEnvironmentNamesNoPlace) {
  const struct {
    const char* what;
    const char* xdg;
    const char* home;
  } cases[] = {
      {"neither set", nullptr, nullptr},
      {"HOME empty", nullptr, ""},
      {"HOME relative", nullptr, "."},
      {"both relative", "relative/config", "relative/home"},
  };
  // A site the relative names would find from here, were they used.
  fs::create_directories(config.path() / "relative/config/lunarcalc");
  fs::create_directories(config.path() / ".config/lunarcalc");
  test::writeBytes(config.path() / "relative/config/lunarcalc/site", "29,-81,0\n");
  test::writeBytes(config.path() / ".config/lunarcalc/site", "29,-81,0\n");
  const fs::path before = fs::current_path();
  fs::current_path(config.path());
  for (const auto& c : cases) {
    const test::ScopedEnv xdgCase("XDG_CONFIG_HOME", c.xdg);
    const test::ScopedEnv homeCase("HOME", c.home);
    EXPECT_EQ(readSiteFile(), std::nullopt) << c.what;
    EXPECT_THROW(siteFilePath(), SiteError) << c.what;
    EXPECT_THROW(writeSiteFile({29, -81, 0}), SiteError) << c.what;
  }
  fs::current_path(before);
}

TEST(SiteText, SiteText_isTheShortestTextThatReadsBack) {
  const struct {
    Site site;
    const char* text;
  } cases[] = {
      {{50.123456789, 4.35, 60}, "50.123456789,4.35,60"},
      {{-0.1, 1e-7, -499.99}, "-0.1,1e-07,-499.99"},
      {{1.0 / 3, -180, 8848.86}, "0.3333333333333333,-180,8848.86"},
      {{89.99999999999999, 0.1 + 0.2, 0}, "89.99999999999999,0.30000000000000004,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(siteText(c.site), c.text);
    const Site back = parseSite(siteText(c.site));
    EXPECT_EQ(back.latitudeDeg, c.site.latitudeDeg) << c.text;
    EXPECT_EQ(back.longitudeDeg, c.site.longitudeDeg) << c.text;
    EXPECT_EQ(back.heightM, c.site.heightM) << c.text;
  }
}

TEST_F(SiteFile, WriteSiteFile_keepsTheFilesPermissionBits) {
  fs::create_directory(directory);
  for (const fs::perms mode : {fs::perms(0644), fs::perms(0600), fs::perms(0640)}) {
    test::writeBytes(file, "1,2,3\n");
    fs::permissions(file, mode);
    writeSiteFile({29, -81, 0});
    EXPECT_EQ(fs::status(file).permissions(), mode) << std::oct << static_cast<unsigned>(mode);
    EXPECT_EQ(test::readBytes(file), "29,-81,0\n");
  }
}

// What a killed save leaves behind goes at the next save: temporaries of a
// process that has ended, and those too old to belong to a save, of this
// naming or of the mkstemp naming earlier versions used.
TEST_F(SiteFile, WriteSiteFile_removesTemporariesOfSavesThatDied) {
  fs::create_directory(directory);
  const std::string dead = std::to_string(test::endedPid());
  const std::string live = std::to_string(::getppid());
  const test::StrayFile strays[] = {
      {".site-" + dead + "-k3j5l6m7n8p9", false, true},
      {".site-" + live + "-q1w2e3r4t5y6", false, false},
      {".site-Ab3xY9", true, true},
      {".site-Cd4zW8", false, false},
  };
  test::expectSaveRemoves(directory, strays, [] { writeSiteFile({29, -81, 0}); });
}

TEST_F(SiteFile, WriteSiteFile_roundTripsExactly) {
  const Site kSites[] = {{29, -81, 0}, {78.2232, 15.6469, 28.5}, {-0.1, 1e-7, -499.99}, {1.0 / 3, -2.0 / 3, 8848.86}};
  for (const Site& s : kSites) {
    writeSiteFile(s);
    const std::optional<Site> back = readSiteFile();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->latitudeDeg, s.latitudeDeg);
    EXPECT_EQ(back->longitudeDeg, s.longitudeDeg);
    EXPECT_EQ(back->heightM, s.heightM);
  }
  EXPECT_EQ(test::readBytes(file), "0.3333333333333333,-0.6666666666666666,8848.86\n");
}

TEST_F(SiteFile, WriteSiteFile_makesAPrivateDirectoryAndLeavesNoTemporary) {
  fs::remove(config.path());  // the configuration directory itself is missing too
  writeSiteFile({29, -81, 3});
  struct stat status {};
  ASSERT_EQ(::stat(directory.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0077, 0u);
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(directory)) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"site"});
}

TEST_F(SiteFile, WriteSiteFile_replacesALinkNotItsTarget) {
  fs::create_directory(directory);
  const fs::path target = config.path() / "elsewhere";
  test::writeBytes(target, "keep me\n");
  fs::create_symlink(target, file);
  writeSiteFile({29, -81, 0});
  EXPECT_EQ(test::readBytes(target), "keep me\n");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(test::readBytes(file), "29,-81,0\n");
}

TEST_F(SiteFile, WriteSiteFile_failureKeepsTheOldState) {
  // A site out of range, and a directory where the file goes (the rename
  // fails): an error naming the file, nothing changed, no temporary left.
  fs::create_directory(directory);
  test::writeBytes(directory / "unrelated", "x");
  EXPECT_THROW(writeSiteFile({91, 0, 0}), SiteError);
  EXPECT_FALSE(fs::exists(file));
  fs::create_directory(file);
  try {
    writeSiteFile({29, -81, 0});
    FAIL() << "wrote over a directory";
  } catch (const SiteError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": ", 0), 0u) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 2);
}

struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
  const char* says;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class SiteFileBad : public SiteFile, public testing::WithParamInterface<BadFile> {};

TEST_P(SiteFileBad, ReadSiteFile_throwsNamingTheFile) {
  fs::create_directory(directory);
  GetParam().make(file);
  try {
    readSiteFile();
    FAIL() << "accepted";
  } catch (const SiteError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Site, SiteFileBad,
    testing::Values(
        BadFile{"Directory", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
        BadFile{"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
        BadFile{"OverAKibibyte",
                [](const fs::path& f) { test::writeBytes(f, "29,-81," + std::string(1020, '0') + "\n"); },
                "is longer than 1 KiB"},
        BadFile{"Empty", [](const fs::path& f) { test::writeBytes(f, ""); }, "is empty"},
        BadFile{"TwoLines", [](const fs::path& f) { test::writeBytes(f, "29,-81,0\n30,-81,0\n"); },
                "holds more than one line"},
        BadFile{"Malformed", [](const fs::path& f) { test::writeBytes(f, "Florida\n"); },
                "expected LAT,LON or LAT,LON,HEIGHT_M"},
        BadFile{"OutOfRange", [](const fs::path& f) { test::writeBytes(f, "29,-181,0\n"); },
                "the longitude -181 is outside"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteFile, ReadSiteFile_acceptsTheLineEnds) {
  fs::create_directory(directory);
  for (const char* bytes : {"29,-81,12\n", "29,-81,12\r\n", "29,-81,12", "29,-81,12  \n"}) {
    test::writeBytes(file, bytes);
    const std::optional<Site> s = readSiteFile();
    ASSERT_TRUE(s) << bytes;
    EXPECT_EQ(s->heightM, 12) << bytes;
  }
  // 1 KiB exactly still reads.
  test::writeBytes(file, "29,-81," + std::string(1015, '0') + "1\n");
  EXPECT_EQ(test::readBytes(file).size(), 1024u);
  EXPECT_EQ(readSiteFile()->heightM, 1);
}

}  // namespace
}  // namespace lc
