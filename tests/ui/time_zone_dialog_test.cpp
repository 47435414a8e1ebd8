// F3: the zone's bounds, what is kept and what is saved, and a save that fails.

#include "ui/time_zone_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/settings_file.h"
#include "core/fatal_error.h"
#include "support/queued_keys.h"
#include "support/dialog_rig.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

// Runs the time zone dialog on scripted keys and checks three results against each other: the zone
// and place in the state, the bytes of the settings file and the screen. Each field opens with its
// current value, so a script deletes the old text with backspaces before typing a new one.
// Finishing both fields asks for a redraw and writes the file only if a value changed, while Esc
// leaves without saving. The last tests make the write fail and expect a FatalError, with an
// existing file left as it was.
const std::string kBackspace(1, '\b');
const std::string kEsc(1, '\x1b');
const std::string kSaved = "8,\"Manila\"\r\n";

class TimeZoneDialog : public ::testing::Test {
 protected:
  // Also called inside loops to put back the state and the file between cases. The file starts out
  // matching the state, zone 8 and Manila.
  void SetUp() override {
    rig.state.timeZone = 8;
    rig.state.placeName = "Manila";
    rig.state.fullRedraw = 0;
    test::writeBytes(rig.io.settingsFile, kSaved);
  }

  // Returns the raw bytes, so the quotes and the CR LF line end are compared as well.
  std::string saved() const { return test::readBytes(rig.io.settingsFile); }

  test::DialogRig rig;
};

TEST_F(TimeZoneDialog, TimeZoneDialog_zonesInsideTheBoundsAreTaken) {
  struct Case {
    const char* typed;
    float zone;
  };
  // Text without a number, such as xyz or a lone minus, counts as zone 0. That differs from an
  // empty field, which keeps the old zone.
  const Case cases[] = {{"12", 12},   {"-12", -12}, {"+12", 12}, {"12.", 12}, {"5.5", 5.5f},
                        {".5", 0.5f}, {"-4", -4},   {"xyz", 0},  {"-", 0},    {"0", 0}};
  for (const Case& c : cases) {
    SetUp();
    // One backspace removes the 8 already in the field. The first Enter ends the zone and the
    // second accepts the place unchanged.
    rig.keys.type(kBackspace + c.typed + "\r\r");
    timeZoneDialog(rig.state, rig.state, rig.io);
    EXPECT_TRUE(rig.keys.empty()) << c.typed;
    EXPECT_EQ(rig.state.timeZone, c.zone) << c.typed;
    EXPECT_EQ(rig.state.placeName, "Manila");
    EXPECT_EQ(rig.state.fullRedraw, 1);
  }
}

TEST_F(TimeZoneDialog, TimeZoneDialog_zonesOutsideTheBoundsAreAskedAgainFromTheCurrentZone) {
  for (const char* typed : {"13", "-13", "99", "13.", "-99"}) {
    SetUp();
    rig.keys.type(kBackspace + typed + "\r");
    EXPECT_THROW(timeZoneDialog(rig.state, rig.state, rig.io), KeysUsedUp) << typed;
    // The field is filled with the current 8 again, cursor after it, not with the refused text.
    EXPECT_EQ(rig.cells(14, 1, 16), "  Time zone: 8\u25A0 ") << typed;
    EXPECT_EQ(rig.state.timeZone, 8);
  }
}

TEST_F(TimeZoneDialog, TimeZoneDialog_enterInBothFieldsChangesAndSavesNothing) {
  // With the file gone, any write would show, even one that wrote the same values back.
  fs::remove(rig.io.settingsFile);
  rig.keys.type("\r\r");
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(rig.state.timeZone, 8);
  EXPECT_EQ(rig.state.placeName, "Manila");
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_FALSE(fs::exists(rig.io.settingsFile)) << "written although nothing changed";
}

// A zone edited by hand into the file, left untouched in the field: the
// field's text reads back as the same zone, so nothing changes or is saved.
TEST_F(TimeZoneDialog, TimeZoneDialog_untouchedHandEditedZoneStaysBitForBit) {
  // Values whose text in the field is unusual or may not carry every digit. Parsing that text
  // again could alter the zone, although the user changed nothing. 12.75 also lies above the +12
  // that the help names, and it must still survive.
  const struct {
    const char* name;
    float zone;
  } cases[] = {
      {"1E-08, which reads as 1 in screen form", 1e-8f},
      {"-3E-05", -3e-5f},
      {"the smallest float", 1e-45f},
      {"eight digits", 1.0000001f},
      {"nine digits", 12.3456789f},
      {"12.75", 12.75f},
  };
  for (const auto& c : cases) {
    SetUp();
    rig.state.timeZone = c.zone;
    rig.keys.type("\r\r");
    timeZoneDialog(rig.state, rig.state, rig.io);
    EXPECT_TRUE(rig.keys.empty()) << c.name;
    // Compares the bits, which is stricter than float equality: that would take 0 and -0 as the
    // same.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(rig.state.timeZone), std::bit_cast<std::uint32_t>(c.zone)) << c.name;
    // The file still says 8 while the state holds the case's zone, so a save would change the
    // bytes.
    EXPECT_EQ(saved(), kSaved) << c.name << ": written although nothing changed";
  }
}

TEST_F(TimeZoneDialog, TimeZoneDialog_emptyFieldsKeepTheValues) {
  fs::remove(rig.io.settingsFile);
  // One backspace empties the zone field and six remove the letters of Manila. Empty means keep,
  // not zone 0 or a blank name.
  rig.keys.type(kBackspace + "\r" + std::string(6, '\b') + "\r");
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(rig.state.timeZone, 8);
  EXPECT_EQ(rig.state.placeName, "Manila");
  EXPECT_EQ(rig.state.fullRedraw, 1);
  EXPECT_FALSE(fs::exists(rig.io.settingsFile));
}

TEST_F(TimeZoneDialog, TimeZoneDialog_aChangeIsSavedAndReadBack) {
  rig.keys.type(kBackspace + "-4\r" + std::string(6, '\b') + "New York\r");
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(saved(), "-4,\"New York\"\r\n");
  // Reads the file back through readSettings, so the written form and the reader have to agree,
  // including on the space inside the quoted name.
  Settings read;
  readSettings(read, rig.io.settingsFile);
  EXPECT_EQ(read.timeZone, -4);
  EXPECT_EQ(read.placeName, "New York");
}

TEST_F(TimeZoneDialog, TimeZoneDialog_eitherChangeAloneIsSaved) {
  rig.keys.type(kBackspace + "9\r\r");
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(saved(), "9,\"Manila\"\r\n");

  // Continues from zone 9, which the first call left in the state. Only the case of the first
  // letter changes, and that must count as a new name.
  rig.keys.type("\r" + std::string(6, '\b') + "manila\r");
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(saved(), "9,\"manila\"\r\n") << "names compare case by case";
}

TEST_F(TimeZoneDialog, TimeZoneDialog_escInTheZoneFieldChangesNothing) {
  rig.keys.type(kBackspace + "3" + kEsc);
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(rig.state.timeZone, 8);
  EXPECT_EQ(rig.state.fullRedraw, 0);
  EXPECT_EQ(saved(), kSaved);
}

TEST_F(TimeZoneDialog, TimeZoneDialog_escInThePlaceFieldKeepsTheNewZoneUnsaved) {
  // Enter puts zone 3 into the state before the place is asked for. Esc then drops the typed place
  // and skips both the save and the redraw, so the state and the file differ afterwards.
  rig.keys.type(kBackspace + "3\rTokyo" + kEsc);
  timeZoneDialog(rig.state, rig.state, rig.io);
  EXPECT_EQ(rig.state.timeZone, 3);
  EXPECT_EQ(rig.state.placeName, "Manila");
  EXPECT_EQ(rig.state.fullRedraw, 0);
  EXPECT_EQ(saved(), kSaved);
}

TEST_F(TimeZoneDialog, TimeZoneDialog_handEditedLongPlaceIsKept) {
  // Wider than the field, and wider than the rest of the row.
  for (const std::string& place : {std::string("A place far longer than fifteen"), std::string(100, 'p')}) {
    rig.state.placeName = place;
    fs::remove(rig.io.settingsFile);
    rig.keys.type("\r\r");
    timeZoneDialog(rig.state, rig.state, rig.io);
    EXPECT_EQ(rig.state.placeName, place) << place.size() << " characters";
    EXPECT_FALSE(fs::exists(rig.io.settingsFile)) << place.size() << " characters";
  }
}

TEST_F(TimeZoneDialog, TimeZoneDialog_showsTitleFieldsAndHelp) {
  rig.keys.type("\r");
  EXPECT_THROW(timeZoneDialog(rig.state, rig.state, rig.io), KeysUsedUp);  // waiting at the place field
  auto padded = [](std::string t) { return t + std::string(80 - t.size(), ' '); };
  EXPECT_EQ(rig.row(12), padded("Earth Time Zone"));
  EXPECT_EQ(rig.row(14), padded("  Time zone: 8"));
  EXPECT_EQ(rig.cells(15, 1, 22), "      Place: Manila\u25A0  ");
  EXPECT_EQ(rig.row(18), padded("     Enter new time zone (+12 to -12). For example, if you live in New York,"));
  EXPECT_EQ(rig.row(19), padded("  enter -4 (EDT). Manila is +8. London is +0."));
}

TEST_F(TimeZoneDialog, TimeZoneDialog_leavesTheDialogAreaBlank) {
  // Covers the ways out: Enter in both fields, Esc in the first and Esc in the second. None
  // changes a value, so the passes need no reset between them.
  for (const std::string& keys : {std::string("\r\r"), kEsc, "\r" + kEsc}) {
    rig.keys.type(keys);
    timeZoneDialog(rig.state, rig.state, rig.io);
    for (int row = 12; row <= 29; ++row) EXPECT_EQ(rig.row(row), std::string(80, ' ')) << "row " << row;
  }
}

TEST_F(TimeZoneDialog, TimeZoneDialog_failedSaveEndsWithTheOldFileKept) {
  rig.keys.type(kBackspace + "-4\r\r");
  // Declared outside the block so that the error can be examined after the guard on file growth
  // has gone out of scope.
  std::optional<FatalError> failure;
  {
    const test::NoFileGrowth noGrowth;
    try {
      timeZoneDialog(rig.state, rig.state, rig.io);
    } catch (const FatalError& e) {
      failure = e;
    }
  }
  ASSERT_TRUE(failure.has_value());
  // The error has to name the settings file itself, not some other path used during the save.
  EXPECT_EQ(failure->file(), rig.io.settingsFile.string());
  EXPECT_EQ(saved(), kSaved);
}

TEST_F(TimeZoneDialog, TimeZoneDialog_unwritableDirectoryEndsWithTheOldFileKept) {
  // Permission bits do not hold back root, so the directory changes hands here and the child
  // process drops root before it runs the dialog.
  test::handToUnprivileged(rig.dir.path());
  // Read and execute without write: the existing file can still be found, but no file can be
  // created, renamed or removed in the directory.
  fs::permissions(rig.dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  rig.keys.type(kBackspace + "-4\r\r");
  // The child's status says whether the dialog ended with the fatal report.
  EXPECT_EXIT(
      {
        test::dropRoot();
        try {
          // Runs in the child process that EXPECT_EXIT starts, so the parent keeps its privileges
          // and its state. The child exits with 0 only on a FatalError; a dialog that returns
          // normally leads to exit code 1.
          timeZoneDialog(rig.state, rig.state, rig.io);
        } catch (const FatalError&) {
          std::exit(0);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "");
  // Write permission comes back in the parent; without it an ordinary user could not delete the
  // files in the directory.
  fs::permissions(rig.dir.path(), fs::perms::owner_all);
  EXPECT_EQ(saved(), kSaved);
}

TEST_F(TimeZoneDialog, TimeZoneDialog_missingDirectoryEndsTheProgram) {
  // The folder gone is never created, so there is nowhere to write the file. The dialog must
  // report this as fatal instead of making the folder or dropping the change silently.
  rig.io.settingsFile = rig.dir.path() / "gone" / "MARELO.DAT";
  rig.keys.type(kBackspace + "-4\r\r");
  EXPECT_THROW(timeZoneDialog(rig.state, rig.state, rig.io), FatalError);
}

}  // namespace
}  // namespace lc
