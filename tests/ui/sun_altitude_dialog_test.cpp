// F1: the altitude over a feature, the marker's place on the disc, the
// entries' bounds and what Esc leaves behind.

#include "ui/sun_altitude_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "support/queued_keys.h"
#include "support/dialog_rig.h"

namespace lc {
namespace {

// Feeds key scripts to the dialog that asks for a latitude and a longitude, then checks the
// altitude it prints, the marker it places and the screen it leaves. The fixture fixes the Sun's
// position, runScript plays a script that must be used up exactly, and the tests read the result
// from the state, the text cells and the pixels. Loops call SetUp themselves between cases, which
// resets only the three fields it assigns, not the screen or the marker.
const std::string kEsc(1, '\x1b');
const std::string kDegree = "\u00B0";

class SunAltitude : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.state.colongitude = 0;
    rig.state.subsolarLatitude = 0;
    // A key is left in place so that the tests can see the dialog empty lastKey.
    rig.state.lastKey = std::string(1, static_cast<char>(201));
  }

  // The script must carry the dialog to its end: one that is too short throws KeysUsedUp, and one
  // with keys left over fails the check.
  void runScript(const std::string& keys) {
    rig.keys.type(keys);
    sunAltitudeDialog(rig.state, rig.state, rig.state, rig.io);
    EXPECT_TRUE(rig.keys.empty()) << "the dialog ended early on " << testing::PrintToString(keys);
  }

  // Counts over the whole bitmap, so a result of 0 shows that the colour appears nowhere.
  int pixelsOf(int colour) const {
    int n = 0;
    for (std::uint8_t p : rig.screen.bitmap.pixels()) n += p == colour;
    return n;
  }

  test::DialogRig rig;
};

TEST_F(SunAltitude, SunAltitudeDialog_placesTheMarkerByProjection) {
  struct Case {
    const char* keys;
    float x, y;
  };
  // Latitude moves the marker in y and longitude in x, around (539, 379). The offsets fit sines
  // scaled by 100: latitude 30 gives 50, so y is 429, and latitude 10 gives 17, so y is 396. Two
  // empty fields give the same place as two zeros.
  const Case cases[] = {
      {"0\r0\r", 539, 379},  {"30\r0\r", 539, 429},  {"10\r-20\r", 506, 396},
      {"0\r45\r", 610, 379}, {"0\r-45\r", 469, 379}, {"\r\r", 539, 379},
  };
  for (const Case& c : cases) {
    SetUp();
    runScript(c.keys);
    EXPECT_EQ(rig.state.markerX, c.x) << c.keys;
    EXPECT_EQ(rig.state.markerY, c.y) << c.keys;
    EXPECT_EQ(rig.state.markerState, 1);
    EXPECT_EQ(rig.state.lastKey, "");
  }
}

TEST_F(SunAltitude, SunAltitudeDialog_drawsTheMarkerAtItsAnchor) {
  runScript("30\r0\r");
  const int outline = pixelsOf(1);
  const int inside = pixelsOf(14);
  EXPECT_GT(outline, 10);
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 100) << "the fill ran out of the outline";
  // The first stroke starts on the anchor, world (539, 429).
  EXPECT_EQ(rig.worldPixel(539, 429), 1);
}

TEST_F(SunAltitude, SunAltitudeDialog_printsTheRoundedAltitude) {
  struct Case {
    float colongitude;
    const char* keys;
    std::string printed;
  };
  // For latitude 0 and longitude 0, with the Sun over the equator, the altitude equals the
  // colongitude up to 90, and 270 gives -90. The number is right-aligned in four characters before
  // the degree sign.
  const Case cases[] = {
      {0, "0\r0\r", "   0" + kDegree},  {90, "0\r0\r", "  90" + kDegree},  {270, "0\r0\r", " -90" + kDegree},
      {30, "0\r0\r", "  30" + kDegree}, {0, "0\r-45\r", " -45" + kDegree},
  };
  for (const Case& c : cases) {
    SetUp();
    rig.state.colongitude = c.colongitude;
    runScript(c.keys);
    EXPECT_EQ(rig.cells(17, 1, 40), "  Altitude of Sun above feature is " + c.printed) << c.keys;
  }
}

TEST_F(SunAltitude, SunAltitudeDialog_acceptsEntriesOnTheBounds) {
  // In the third script 90.5 and -91 are refused before 90 is taken, then -181 and 180.1 before
  // -180. Letters alone do not make the dialog ask again.
  for (const char* keys : {"90\r180\r", "-90\r-180\r", "90.5\r-91\r90\r-181\r180.1\r-180\r", "abc\rxyz\r"}) {
    SetUp();
    runScript(keys);
    EXPECT_EQ(rig.state.markerState, 1) << keys;
  }
}

TEST_F(SunAltitude, SunAltitudeDialog_asksAgainWithAnEmptyField) {
  rig.keys.type("90.5\r");
  EXPECT_THROW(sunAltitudeDialog(rig.state, rig.state, rig.state, rig.io), KeysUsedUp);
  // The cursor block stands directly after the label, so the refused text is gone from the field.
  EXPECT_EQ(rig.cells(14, 1, 31), "  Latitude of lunar feature: \u25A0 ");

  // The exception ended the first call, so this one starts over at the latitude.
  rig.keys.type("10\r-181\r");
  EXPECT_THROW(sunAltitudeDialog(rig.state, rig.state, rig.state, rig.io), KeysUsedUp);
  EXPECT_EQ(rig.cells(15, 1, 31), "             Its longtitude: \u25A0 ");
}

TEST_F(SunAltitude, SunAltitudeDialog_escLeavesNoMarkerAndABlankArea) {
  // Esc in each of the two fields, first untouched and then with text typed.
  for (const std::string& keys : {kEsc, "30" + kEsc, "30\r" + kEsc, "30\r10" + kEsc}) {
    SetUp();
    runScript(keys);
    EXPECT_EQ(rig.state.markerState, 0);
    EXPECT_EQ(rig.state.lastKey, "");
    EXPECT_EQ(pixelsOf(1) + pixelsOf(14), 0) << "a marker was drawn";
    for (int row = 12; row <= 29; ++row) EXPECT_EQ(rig.row(row), std::string(80, ' ')) << "row " << row;
  }
}

TEST_F(SunAltitude, SunAltitudeDialog_leavesTheResultAndClearsTheHelp) {
  runScript("10\r-20\r");
  // The text must not exceed 80 characters, or the unsigned subtraction wraps and the string
  // constructor throws.
  auto padded = [](std::string t) { return t + std::string(80 - t.size(), ' '); };
  EXPECT_EQ(rig.row(12), padded("Altitude of Sun at lunar feature"));
  EXPECT_EQ(rig.row(14), padded("  Latitude of lunar feature: 10"));
  EXPECT_EQ(rig.row(15), padded("             Its longtitude: -20"));
  EXPECT_NE(rig.row(17).find("  Altitude of Sun above feature is "), std::string::npos);
  // The help rows are blanked while the entries and the result above them stay.
  for (int row = 18; row <= 29; ++row) EXPECT_EQ(rig.row(row), std::string(80, ' ')) << "row " << row;
}

TEST_F(SunAltitude, SunAltitudeDialog_showsTheHelpWhileAsking) {
  EXPECT_THROW(sunAltitudeDialog(rig.state, rig.state, rig.state, rig.io), KeysUsedUp);
  auto padded = [](std::string t) { return t + std::string(80 - t.size(), ' '); };
  EXPECT_EQ(rig.row(12), padded("Altitude of Sun at lunar feature"));
  EXPECT_EQ(rig.row(20), padded("     Enter north latitudes and east longtitudes positive and south latitudes"));
  EXPECT_EQ(rig.row(21), padded("  and west longtitudes negative."));
}

}  // namespace
}  // namespace lc
