// The settings file: the reader's rules on hand-made files, the exact line
// written, names that round-trip, and the old file kept when writing fails.

#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "support/temp_dir.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

// Runs readSettings and writeSettings on real files in a directory made for the test, and checks
// returned values, bytes on disk and the FatalError raised. Reading tests plant bytes and look at
// the parsed zone and name; writing tests save and then inspect the file, its mode, its links and
// whatever else lies in the directory. Together they pin down a save that makes a temporary beside
// the real file and renames it into place, writing over the file directly only when the directory
// allows no new one. Tests that need lowered privileges or might hang do the risky call in a child
// process, whose exit status carries the verdict.
class SettingsFile : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path() / "MARELO.DAT"; }

  // The settings read from a file holding these bytes.
  Settings readFrom(std::string_view bytes) {
    test::writeBytes(file(), bytes);
    Settings s;
    readSettings(s, file());
    return s;
  }

  // Hands back a copy of the error so that a test can examine it after the scope that caused the
  // failure has ended. An empty result means the write succeeded; an exception of another type
  // passes through and fails the test.
  std::optional<FatalError> writeFailure(const Settings& s, const fs::path& target) {
    try {
      writeSettings(s, target);
    } catch (const FatalError& e) {
      return e;
    }
    return std::nullopt;
  }

  // Names in the directory other than the settings file: a temporary left behind.
  std::vector<std::string> strayFiles() const {
    // Looks only at the top level of the directory, so a test that puts the real file in a
    // subfolder has to count the entries there itself.
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename() != "MARELO.DAT") stray.push_back(entry.path().filename().string());
    return stray;
  }

  // GoogleTest builds a new fixture for each test, so no test sees files that another one left.
  test::TempDir dir;
};

// One file content and what it must parse to; the text in what labels a failure, since all the
// rows run inside a single test.
struct ReadCase {
  const char* what;
  std::string bytes;
  float zone;
  std::string place;
};

// A quote closes the name only if a comma, a line end or the end of the file follows, with blanks
// allowed between. In 8,"x"" the first quote after x is followed by another quote and so belongs
// to the name; the second stands before the line end and closes it, giving x". In 8,"a",b" the
// comma closes the name at a. In the Ctrl-Z rows the blank or letter after \x1a must not be a hex
// digit, or it would become part of the escape.
const ReadCase kReadCases[] = {
    {"as written", "8,\"Manila\"\r\n", 8, "Manila"},
    {"negative zone, blank in the name", "-4,\"New York\"\r\n", -4, "New York"},
    {"unquoted name", "8,Manila\r\n", 8, "Manila"},
    {"unquoted name loses outer blanks", "8,   Manila   \r\n", 8, "Manila"},
    {"unquoted name stops at a comma", "8,Manila,Luzon\r\n", 8, "Manila"},
    {"blanks before and after the number", "   5.5  ,  \"Tokyo\"\r\n", 5.5f, "Tokyo"},
    {"number ended by a blank alone", "8 \"Manila\"\r\n", 8, "Manila"},
    {"number on a line of its own", "8\r\n\"Manila\"\r\n", 8, "Manila"},
    {"comma and blanks inside the quotes", "8,\"  Manila, Luzon \"\r\n", 8, "  Manila, Luzon "},
    {"empty name", "8,\"\"\r\n", 8, ""},
    {"nothing but blanks before the line end", "8,   \r\n", 8, ""},
    {"no line end", "8,\"Manila\"", 8, "Manila"},
    {"unix line end", "8,\"Manila\"\n", 8, "Manila"},
    {"unquoted name with a unix line end", "8,Manila\n", 8, "Manila"},
    {"number on a unix line of its own", "8\n\"Manila\"\n", 8, "Manila"},
    {"quote never closed", "8,\"Manila", 8, "Manila"},
    {"Ctrl-Z after the line", "8,\"Manila\"\r\n\x1a junk", 8, "Manila"},
    {"Ctrl-Z ends an unquoted name", "8,Manila\x1a junk", 8, "Manila"},
    {"Ctrl-Z ends a quoted name", "8,\"Man\x1a ila\"", 8, "Man"},
    {"later items and lines ignored", "8,\"Manila\",9,\"x\"\r\n3,\"Other\"\r\n", 8, "Manila"},
    {"zone that is no number", "abc,\"Manila\"\r\n", 0, "Manila"},
    {"zone with a plus sign", "+12,\"Manila\"\r\n", 12, "Manila"},
    {"hand-edited long values", "12345.678,\"A place far longer than fifteen\"\r\n", 12345.678f,
     "A place far longer than fifteen"},
    {"quote inside the name", "8,\"a\"b\"\r\n", 8, "a\"b"},
    {"name that is quoted itself", "8,\"\"x\"\"\r\n", 8, "\"x\""},
    {"name ending in a quote", "8,\"x\"\"\r\n", 8, "x\""},
    {"quote and blanks inside the name", "8,\"a\"  b\"\r\n", 8, "a\"  b"},
    {"closing quote then blanks and a comma", "8,\"Manila\"   ,x\r\n", 8, "Manila"},
    {"a quote before a comma closes the name", "8,\"a\",b\"\r\n", 8, "a"},
};

TEST_F(SettingsFile, ReadSettings_followsTheItemRules) {
  for (const ReadCase& c : kReadCases) {
    const Settings s = readFrom(c.bytes);
    // An exact float comparison: the reader has to arrive at the same float as the literal, also
    // for 12345.678f.
    EXPECT_EQ(s.timeZone, c.zone) << c.what;
    EXPECT_EQ(s.placeName, c.place) << c.what;
  }
}

TEST_F(SettingsFile, ReadSettings_missingFileIsFileNotFound) {
  Settings s;
  try {
    readSettings(s, file());
    FAIL() << "no error for a missing file";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.condition(), "File not found");
    EXPECT_EQ(e.file(), file().string());
  }
}

// Passes a bare relative name, so the full path in the report can only come from the reader
// resolving it against the working directory.
TEST_F(SettingsFile, ReadSettings_reportNamesTheFullPathLookedFor) {
  // The program reads MARELO.DAT where it runs; the report says where that is.
  const std::filesystem::path before = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back before the checks and
  // later tests run where they expect to.
  std::filesystem::current_path(file().parent_path());
  Settings s;
  std::string named;
  try {
    readSettings(s, "MARELO.DAT");
  } catch (const FatalError& e) {
    named = e.file();
  }
  std::filesystem::current_path(before);
  // If no error came, named is still empty, and an empty path is not absolute, so the next check
  // fails.
  const std::filesystem::path reported(named);
  EXPECT_TRUE(reported.is_absolute()) << named;
  EXPECT_EQ(reported.filename(), "MARELO.DAT");
  // Asks whether both paths lead to the same directory instead of comparing text, because the
  // working directory may be spelled differently, for instance when the temporary path goes
  // through a link.
  EXPECT_TRUE(std::filesystem::equivalent(reported.parent_path(), file().parent_path())) << named;
}

// Both items must be begun before the file ends. The text "8," fails because nothing follows the
// comma, while "8," with blanks and a line end reads as an empty name in the table above. A Ctrl-Z
// counts as the end of the file even when a full line comes after it.
TEST_F(SettingsFile, ReadSettings_fileEndingBeforeBothItemsIsPastEnd) {
  // The Ctrl-Z before the 8 is written in octal because a hex escape takes in every hex digit that
  // follows: \x1a8 would be one escape, not Ctrl-Z and then an 8.
  const char* const shortFiles[] = {"",
                                    "   ",
                                    "8",
                                    "8\r\n",
                                    "8,",
                                    "\0328,\"Manila\"",  // Ctrl-Z (octal 032), then a line
                                    "8,\x1a\"Manila\""};
  for (const char* bytes : shortFiles) {
    test::writeBytes(file(), bytes);
    Settings s;
    try {
      readSettings(s, file());
      ADD_FAILURE() << "no error for " << testing::PrintToString(std::string(bytes));
    } catch (const FatalError& e) {
      // PrintToString escapes control characters, so a Ctrl-Z or a line end stays visible in the
      // failure message.
      EXPECT_EQ(e.condition(), "Input past end of file") << testing::PrintToString(std::string(bytes));
    }
  }
}

TEST_F(SettingsFile, ReadSettings_binaryJunkReadsOrEndsCleanly) {
  // A fixed seed makes the 200 files the same on each run, so a failure can be repeated.
  std::mt19937 random(1992);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 63 bytes, far below the line bound, so running out of input is the one
    // error accepted here. Any other condition fails the check, and any other exception type fails
    // the test.
    std::string junk(random() % 64, '\0');
    for (char& c : junk) c = static_cast<char>(random() % 256);
    test::writeBytes(file(), junk);
    Settings s;
    try {
      readSettings(s, file());
    } catch (const FatalError& e) {
      EXPECT_EQ(e.condition(), "Input past end of file") << testing::PrintToString(junk);
    }
  }
}

TEST_F(SettingsFile, ReadSettings_directoryInsteadOfFileIsAnError) {
  fs::create_directory(file());
  Settings s;
  // Only the error type is checked here; the exact condition for a directory is checked with the
  // other things that are not regular files.
  EXPECT_THROW(readSettings(s, file()), FatalError);
}

struct WriteCase {
  float zone;
  std::string place;
  std::string bytes;
};

// Numbers lose the zero before the point, so 0.5 becomes .5 and -0.5 becomes -.5, and whole ones
// carry no point at all. A quote inside the name is written as it is, without doubling or
// escaping, which is why the reader needs its rule for the closing quote.
TEST_F(SettingsFile, WriteSettings_writesExactlyOneLine) {
  const WriteCase cases[] = {
      {8, "Manila", "8,\"Manila\"\r\n"},
      {-4, "New York", "-4,\"New York\"\r\n"},
      {0, "", "0,\"\"\r\n"},
      {5.5f, "Tokyo", "5.5,\"Tokyo\"\r\n"},
      {0.5f, "x", ".5,\"x\"\r\n"},
      {-0.5f, "x", "-.5,\"x\"\r\n"},
      {8, "a\"b", "8,\"a\"b\"\r\n"},
  };
  for (const WriteCase& c : cases) {
    Settings s;
    s.timeZone = c.zone;
    s.placeName = c.place;
    writeSettings(s, file());
    EXPECT_EQ(test::readBytes(file()), c.bytes);
  }
}

// Writes and reads back names that strain the quoting. For a" b the file holds "a" b", and the
// inner quote does not close the name because a letter follows the blank. The zone -9.5 has an
// exact binary form, so it can be compared for equality.
TEST_F(SettingsFile, WriteSettings_namesComeBackAsWritten) {
  const char* const places[] = {"Manila", "New York", "a,b", "  lead", "a\"b", "\"x\"", "x\"", "a\" b", ""};
  for (const char* place : places) {
    Settings written;
    written.timeZone = -9.5f;
    written.placeName = place;
    writeSettings(written, file());
    Settings read;
    readSettings(read, file());
    EXPECT_EQ(read.timeZone, -9.5f) << place;
    EXPECT_EQ(read.placeName, place);
  }
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(SettingsFile, WriteSettings_failedWriteKeepsTheOldFile) {
  test::writeBytes(file(), "8,\"Manila\"\r\n");
  Settings s;
  s.timeZone = -4;
  s.placeName = "New York";
  // Declared outside the block so that the result outlives the growth limit; the checks after it
  // then run without the limit.
  std::optional<FatalError> failure;
  {
    const test::NoFileGrowth noGrowth;
    failure = writeFailure(s, file());
  }
  ASSERT_TRUE(failure.has_value());
  // rfind with position 0 tests for a prefix. The text after the colon is left open and only shown
  // on failure. The same idiom is used for the other write errors.
  EXPECT_EQ(failure->condition().rfind("Cannot write file: ", 0), 0u) << failure->condition();
  EXPECT_EQ(failure->file(), file().string());
  EXPECT_EQ(test::readBytes(file()), "8,\"Manila\"\r\n");
  EXPECT_TRUE(strayFiles().empty());
}

// The write runs in the child that EXPECT_EXIT starts, after dropRoot, because root is not held
// back by mode bits. Dropping privileges there leaves the parent's untouched, and status 0 means
// the expected error was seen.
TEST_F(SettingsFile, WriteSettings_unwritableDirectoryKeepsTheOldFile) {
  test::writeBytes(file(), "8,\"Manila\"\r\n");
  // Read-only itself too: a writable file would be written over in place.
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  test::handToUnprivileged(dir.path());
  // Read and execute without write: files in the directory can still be reached, but none can be
  // created, so the save already fails at making its temporary.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  // The child's status says whether it saw the failure it should.
  EXPECT_EXIT(
      {
        test::dropRoot();
        Settings s;
        s.timeZone = -4;
        const std::optional<FatalError> failure = writeFailure(s, file());
        std::exit(failure && failure->condition().rfind("Cannot create file: ", 0) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Gives the owner full access to the directory again once the child is done.
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(test::readBytes(file()), "8,\"Manila\"\r\n");
  EXPECT_TRUE(strayFiles().empty());
}

// The writer does not create missing parent directories; it reports the target path it was given,
// not the name of a temporary.
TEST_F(SettingsFile, WriteSettings_missingDirectoryIsReported) {
  const fs::path target = dir.path() / "gone" / "MARELO.DAT";
  const std::optional<FatalError> failure = writeFailure(Settings{}, target);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->condition().rfind("Cannot create file: ", 0), 0u) << failure->condition();
  EXPECT_EQ(failure->file(), target.string());
}

// Here the temporary can be written, and the failure comes only at the rename, since a regular
// file cannot replace a directory. The temporary must then be deleted, and the directory and its
// content must survive.
TEST_F(SettingsFile, WriteSettings_failedReplaceRemovesTheNewFile) {
  // A directory in the file's place cannot be renamed over.
  fs::create_directories(file() / "in the way");
  const std::optional<FatalError> failure = writeFailure(Settings{}, file());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->condition().rfind("Cannot replace file: ", 0), 0u) << failure->condition();
  EXPECT_TRUE(fs::is_directory(file() / "in the way"));
  EXPECT_TRUE(strayFiles().empty());
}

// A pid that no process has now: a child's, once it has been waited for.
pid_t deadPid() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output that the child inherited from the test
  // program; plain exit would run and flush them a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Until it is waited for, an ended child remains as a zombie and its pid still exists, so the
  // pid is usable as a dead one only from here on.
  return child;
}

struct PlantedName {
  const char* what;
  std::string name;
};

// Fills the directory with links to a file elsewhere, under names a temporary might be given. A
// save that opened such a name and followed the link would overwrite the victim, so the victim's
// bytes show whether any of the 20 saves did so.
TEST_F(SettingsFile, WriteSettings_plantedLinksAreNeverWrittenThrough) {
  const std::string pid = std::to_string(::getpid());
  const std::string next = std::to_string(::getpid() + 1);
  const PlantedName planted[] = {
      {"the old temporary name", "MARELO.DAT.tmp-" + pid},
      {"the old name for the next pid", "MARELO.DAT.tmp-" + next},
      {"the old name without a pid", "MARELO.DAT.tmp"},
      {"the present pattern, our pid", ".MARELO.DAT.lunarcalc-" + pid + "-aaaaaaaaaaaa"},
      {"the present pattern, bare", ".MARELO.DAT.lunarcalc-"},
      {"an editor's backup", "MARELO.DAT~"},
  };
  const test::TempDir elsewhere;
  const fs::path victim = elsewhere.path() / "victim";
  test::writeBytes(victim, "precious\r\n");
  for (const PlantedName& p : planted) fs::create_symlink(victim, dir.path() / p.name);
  test::writeBytes(file(), "8,\"Manila\"\r\n");
  Settings s;
  s.timeZone = -4;
  s.placeName = "New York";
  for (int save = 0; save < 20; ++save) writeSettings(s, file());
  EXPECT_EQ(test::readBytes(victim), "precious\r\n");
  // Had a planted link been renamed into place, the settings file itself would now be a link.
  EXPECT_FALSE(fs::is_symlink(file()));
  EXPECT_EQ(test::readBytes(file()), "-4,\"New York\"\r\n");
  // Of a live process and fresh: none of them is taken for a stale temporary.
  for (const PlantedName& p : planted) {
    // An ASSERT, because read_symlink on a missing name would throw and hide which case failed.
    ASSERT_TRUE(fs::is_symlink(dir.path() / p.name)) << p.what;
    EXPECT_EQ(fs::read_symlink(dir.path() / p.name), victim) << p.what;
  }
}

// The names created in a directory while the work runs.
template <typename Work>
std::vector<std::string> namesCreatedIn(const fs::path& where, Work work) {
  // Non-blocking, so the read loop below ends once the queued events are drained; a blocking read
  // would wait forever for another one.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  // The watch has to exist before the work runs or its first files would be missed. IN_CREATE does
  // not report a rename, so moving a temporary over the settings file adds no name to the list.
  EXPECT_GE(::inotify_add_watch(watch, where.c_str(), IN_CREATE), 0);
  work();
  std::vector<std::string> names;
  // The bytes are read as inotify_event structures, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[4096];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->len > 0) names.emplace_back(event->name);
      // Records vary in length: len counts the name with its terminating and padding zeros. With a
      // 16-byte header and a len of 32, the next record starts 48 bytes on.
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  return names;
}

// The settings file is a link into another directory. The temporary must appear next to the link's
// target, because a rename works only within one file system and must replace the target, not the
// link.
TEST_F(SettingsFile, WriteSettings_temporaryIsMadeBesideTheFileItReplaces) {
  const test::TempDir other;
  const fs::path real = other.path() / "real.dat";
  test::writeBytes(real, "8,\"Manila\"\r\n");
  fs::create_symlink(real, file());
  // The prefix is built from the target's name, real.dat, not from the name of the link.
  const std::string prefix = ".real.dat.lunarcalc-" + std::to_string(::getpid()) + "-";
  std::vector<std::string> inLinkDir;
  // The two watches are nested round a single save, so both lists describe the same write: one
  // creation beside the target and none beside the link.
  const std::vector<std::string> inTargetDir =
      namesCreatedIn(other.path(), [&] { inLinkDir = namesCreatedIn(dir.path(), [&] { writeSettings(Settings{}, file()); }); });
  ASSERT_EQ(inTargetDir.size(), 1u);
  EXPECT_EQ(inTargetDir[0].rfind(prefix, 0), 0u) << inTargetDir[0];
  EXPECT_GT(inTargetDir[0].size(), prefix.size() + 8) << "too short a random part: " << inTargetDir[0];
  EXPECT_TRUE(inLinkDir.empty());
}

// A planted leftover: age is how far its modification time is set back, and removed tells whether
// the next save should delete it.
struct StaleCase {
  const char* what;
  std::string name;
  std::chrono::seconds age;
  bool removed;
};

// A leftover goes if its process is gone, whatever its age, or if it is too old to belong to a
// running save. With a live pid, age 0 stays and 600 seconds goes, so the limit lies between them.
// Names of another pattern or for another settings file stay even when the pid is dead.
TEST_F(SettingsFile, WriteSettings_removesTemporariesOfSavesThatDied) {
  const std::string dead = std::to_string(deadPid());
  const std::string live = std::to_string(::getpid());
  const StaleCase cases[] = {
      {"process gone", ".MARELO.DAT.lunarcalc-" + dead + "-k3j5l6m7n8p9", std::chrono::seconds(0), true},
      {"process gone long ago", ".MARELO.DAT.lunarcalc-" + dead + "-zzzzzzzzzzzz", std::chrono::seconds(3600), true},
      {"live process, a save under way", ".MARELO.DAT.lunarcalc-" + live + "-q1w2e3r4t5y6", std::chrono::seconds(0),
       false},
      {"live pid, but too old to be a save", ".MARELO.DAT.lunarcalc-" + live + "-a1s2d3f4g5h6",
       std::chrono::seconds(600), true},
      {"not our pattern", "MARELO.DAT.tmp-" + dead, std::chrono::seconds(3600), false},
      {"another file's temporary", ".OTHER.DAT.lunarcalc-" + dead + "-k3j5l6m7n8p9", std::chrono::seconds(0), false},
  };
  for (const StaleCase& c : cases) {
    test::writeBytes(dir.path() / c.name, "8,\"half");
    // Sets the modification time back, so old files can be tested without waiting.
    fs::last_write_time(dir.path() / c.name, fs::file_time_type::clock::now() - c.age);
  }
  // One save does both jobs: it clears the leftovers and writes the default settings, zone 0 and
  // an empty name.
  writeSettings(Settings{}, file());
  for (const StaleCase& c : cases) EXPECT_EQ(!fs::exists(dir.path() / c.name), c.removed) << c.what;
  EXPECT_EQ(test::readBytes(file()), "0,\"\"\r\n");
}

// A save that renames a new file into place would bring that file's own mode with it, so the old
// mode has to be carried over.
TEST_F(SettingsFile, WriteSettings_keepsThePermissionBits) {
  // In octal these are 0600, 0640 and 0674. The last has group write, which a common umask such as
  // 022 would clear if the mode were only passed when the file is created.
  const fs::perms modes[] = {fs::perms::owner_read | fs::perms::owner_write,
                             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_all |
                                 fs::perms::others_read};
  for (const fs::perms mode : modes) {
    test::writeBytes(file(), "8,\"Manila\"\r\n");
    fs::permissions(file(), mode);
    writeSettings(Settings{}, file());
    EXPECT_EQ(fs::status(file()).permissions(), mode) << static_cast<int>(mode);
    EXPECT_EQ(test::readBytes(file()), "0,\"\"\r\n");
  }
}

struct LinkCase {
  const char* what;
  std::vector<std::string> links;  // from the settings file on, each naming the next; the last names the file
  std::string real;                // the file in the end, below the directory
};

// A save through links must change the file at the end of the chain and leave each link as it was.
// The cases cover link text that is relative, goes up and down again, takes two steps, or is
// absolute.
TEST_F(SettingsFile, WriteSettings_throughALinkReplacesWhatItNames) {
  const LinkCase cases[] = {
      {"relative link into a folder", {"real/settings.dat"}, "real/settings.dat"},
      {"link up and down again", {"../" + dir.path().filename().string() + "/real/s.dat"}, "real/s.dat"},
      {"chain of two links", {"second", "real/end.dat"}, "real/end.dat"},
      {"absolute link", {(dir.path() / "real" / "abs.dat").string()}, "real/abs.dat"},
  };
  for (const LinkCase& c : cases) {
    fs::remove_all(dir.path() / "real");
    // Removes the link itself and not what it points to; on the first round nothing is there,
    // which is no error.
    fs::remove(file());
    fs::remove(dir.path() / "second");
    fs::create_directory(dir.path() / "real");
    test::writeBytes(dir.path() / c.real, "8,\"Manila\"\r\n");
    fs::path from = file();
    for (const std::string& to : c.links) {
      fs::create_symlink(to, from);
      // The next link is made where this one points. In the chain, MARELO.DAT names second, and
      // second then names real/end.dat. An absolute target replaces the directory in the join, so
      // it works unchanged.
      from = dir.path() / to;
    }
    Settings s;
    s.timeZone = -4.5f;
    s.placeName = "X";
    writeSettings(s, file());
    EXPECT_TRUE(fs::is_symlink(file())) << c.what;
    EXPECT_EQ(fs::read_symlink(file()), c.links[0]) << c.what;
    EXPECT_FALSE(fs::is_symlink(dir.path() / c.real)) << c.what;
    EXPECT_EQ(test::readBytes(dir.path() / c.real), "-4.5,\"X\"\r\n") << c.what;
    // The real file must be alone in its folder: a temporary left beside it would make the count
    // 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1) << c.what;
  }
}

// The old content, the settings to save and the exact bytes expected afterwards.
struct InPlaceCase {
  const char* what;
  const char* old;
  float timeZone;
  const char* placeName;
  const char* bytes;
};

// With no temporary possible, a writable file is overwritten directly, and its length must then
// follow the new text. In the first case 26 bytes become 7; without cutting the file, 19 old bytes
// would remain behind the new line.
TEST_F(SettingsFile, WriteSettings_readOnlyDirectoryWritesAWritableFileInPlace) {
  const InPlaceCase cases[] = {
      {"shorter line", "-4.5,\"A long place name\"\r\n", 8, "A", "8,\"A\"\r\n"},
      {"longer line", "8,\"A\"\r\n", -4.5f, "A long place name", "-4.5,\"A long place name\"\r\n"},
  };
  for (const InPlaceCase& c : cases) {
    // Opens the directory again first, since the round before may have ended with it restricted.
    fs::permissions(dir.path(), fs::perms::owner_all);
    test::writeBytes(file(), c.old);
    test::handToUnprivileged(file());
    test::handToUnprivileged(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EXIT(
        {
          test::dropRoot();
          std::exit(writeFailure(Settings{c.timeZone, c.placeName}, file()) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what;
    EXPECT_EQ(test::readBytes(file()), c.bytes) << c.what;
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_TRUE(strayFiles().empty()) << c.what;
  }
}

// Captureless lambdas convert to this plain function pointer. It returns void because ASSERT_EQ,
// used inside some of them, can only return from a void function.
struct NotAFileCase {
  const char* what;
  void (*make)(const fs::path& file);
};

// Things a careless read would hang on or never finish: opening a FIFO normally waits for a
// writer, and /dev/zero has no end. The linked forms check that the type is judged after following
// the link.
const NotAFileCase kNotAFileCases[] = {
    {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
    {"directory", [](const fs::path& f) { fs::create_directory(f); }},
    {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    {"link to a FIFO",
     [](const fs::path& f) {
       ASSERT_EQ(::mkfifo((f.string() + ".fifo").c_str(), 0644), 0);
       fs::create_symlink(f.string() + ".fifo", f);
     }},
};

// Each case runs in a child, so a hang costs five seconds at most: the alarm signal kills the
// child, which then did not exit with status 0.
TEST_F(SettingsFile, ReadSettings_whatIsNotARegularFileIsRefusedAtOnce) {
  for (const NotAFileCase& c : kNotAFileCases) {
    // Starts each case from an empty directory; links are deleted without touching what they point
    // to.
    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
    c.make(file());
    // In a child with an alarm: a read that hangs or runs on fails the case.
    EXPECT_EXIT(
        {
          ::alarm(5);
          Settings s;
          try {
            readSettings(s, file());
          } catch (const FatalError& e) {
            // Status 0 needs both the exact condition and the path as the caller gave it, even
            // where that is a link. Status 1 means a different error, and 2, after the try block,
            // that no error came.
            std::exit(e.condition() == "Not a regular file" && e.file() == file().string() ? 0 : 1);
          }
          std::exit(2);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

struct LongLineCase {
  const char* what;
  std::string bytes;
};

// The bound holds for blanks, digits and names, quoted or not. A line end inside quotes belongs to
// the name and does not restart the count: 300 pieces of 20 bytes make 6000 bytes of one item.
TEST_F(SettingsFile, ReadSettings_overLongLineIsLineTooLong) {
  const LongLineCase cases[] = {
      {"long zone", std::string(5000, '1') + ",\"Manila\"\r\n"},
      {"long quoted name", "8,\"" + std::string(5000, 'x') + "\"\r\n"},
      {"long unquoted name", "8," + std::string(5000, 'x') + "\r\n"},
      {"quoted name over many lines", "8,\"" + [] {
         std::string lines;
         for (int i = 0; i < 300; ++i) lines += "a line of the name\r\n";
         return lines;
       }()},
      {"blanks before the zone", std::string(5000, ' ') + "8,\"Manila\"\r\n"},
  };
  for (const LongLineCase& c : cases) {
    test::writeBytes(file(), c.bytes);
    Settings s;
    try {
      readSettings(s, file());
      // ADD_FAILURE records the miss and lets the loop go on to the remaining cases, where FAIL
      // would leave the test.
      ADD_FAILURE() << "no error for " << c.what;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.condition(), "Line too long") << c.what;
    }
  }
}

// The counterpart to the test above: this line is 4006 bytes with its quotes and line end and must
// be read whole, so the limit lies above that and is passed by the 5000-byte items.
TEST_F(SettingsFile, ReadSettings_longLineWithinTheBoundReads) {
  const std::string place(4000, 'x');
  const Settings s = readFrom("8,\"" + place + "\"\r\n");
  EXPECT_EQ(s.timeZone, 8);
  EXPECT_EQ(s.placeName, place);
}

}  // namespace
}  // namespace lc
