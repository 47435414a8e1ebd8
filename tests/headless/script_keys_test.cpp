/*
 * Drives ScriptKeys with scripted tokens and checks which key, pause or stop each request gets,
 * and when a shot reaches the disk. The parameterized half sends a string of polls and waits to
 * one ScriptKeys and compares the whole list of answers. The fixture half draws on a real Screen
 * between requests, so that the files written can be compared with the screen as it stood at a
 * given request. In both halves tokens are used up in order, so each request depends on those
 * before it.
 */
#include "headless/script_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "headless/screen_files.h"
#include "headless/stop_run.h"
#include "support/png_reader.h"
#include "screen/screen.h"
#include "support/temp_dir.h"

namespace lc {
namespace {

constexpr int kNoKey = -1;  // a poll that found nothing
constexpr int kStop = -2;   // the request stopped the run

// The answer to one request: a key, kNoKey or kStop.
int answer(ScriptKeys& keys, char request) {
  // StopRun ends a run by exception, so it is turned into a value here. That lets a stop stand in
  // the expected list beside the keys.
  try {
    if (request == 'w') return keys.wait();
    return keys.poll().value_or(kNoKey);
  } catch (const StopRun& stop) {
    // A stop for another reason fails the test even though kStop is still returned and the lists
    // may match.
    EXPECT_EQ(stop.reason, StopRun::Reason::ScriptUsedUp);
    return kStop;
  }
}

struct RequestCase {
  const char* name;
  const char* script;
  const char* requests;  // 'p' poll, 'w' wait
  std::vector<int> answers;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class ScriptKeysRequests : public testing::TestWithParam<RequestCase> {};

TEST_P(ScriptKeysRequests, PollAndWait_answerFromTheScriptInOrder) {
  const RequestCase& c = GetParam();
  // No script in the table takes a shot, so an untouched bitmap is enough.
  Bitmap screen;
  ScriptKeys keys(parseKeyScript(c.script), screen);
  std::vector<int> got;
  // Every request adds exactly one entry, so a missing or surplus answer shows up as a difference
  // in length. For "pass:3 Esc" and "pwp", the first poll uses one pass and gives kNoKey, the wait
  // skips the other two and gives 27, and the last poll finds the script used up and gives kStop.
  for (const char* r = c.requests; *r; ++r) got.push_back(answer(keys, *r));
  EXPECT_EQ(got, c.answers) << "script: " << c.script << ", requests: " << c.requests;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptKeysRequests,
    testing::Values(RequestCase{"PollsTakeTheKeysThenStop", "F1 Enter", "ppp", {kKeyF1, 13, kStop}},
                    RequestCase{"WaitThenPoll", "Enter", "wp", {13, kStop}},
                    RequestCase{"StringGivesItsCharacters", "\"ab\"", "wpw", {'a', 'b', kStop}},
                    RequestCase{"PollOnAnEmptyScript", "", "p", {kStop}},
                    RequestCase{"WaitOnAnEmptyScript", "", "w", {kStop}},
                    RequestCase{"PollsDuringAPauseFindNothing", "pass:2 Esc", "pppp", {kNoKey, kNoKey, 27, kStop}},
                    RequestCase{"PausesOfOnePassEach", "pass pass Enter", "ppp", {kNoKey, kNoKey, 13}},
                    RequestCase{"PauseOfNoPasses", "pass:0 Enter", "p", {13}},
                    // A script that ends in a pause stops at the poll after it.
                    RequestCase{"PauseAtTheEndStopsAfterIt", "Enter pass:2", "pppp", {13, kNoKey, kNoKey, kStop}},
                    // A wait passes over what is left of a pause.
                    RequestCase{"WaitPassesOverAPause", "pass:3 Esc", "pwp", {kNoKey, 27, kStop}},
                    RequestCase{"WaitPassesOverPausesInARow", "pass:3 pass:1 F5 pass:1 F2", "wpp",
                                {kKeyF5, kNoKey, kKeyF2}},
                    RequestCase{"WaitOnOnlyAPause", "pass:5", "w", {kStop}}),
    [](const auto& info) { return std::string(info.param.name); });

class ScriptKeysShots : public testing::Test {
 protected:
  // A script whose shot names lie in the test's directory: "@" stands for it.
  ScriptKeys keysFor(std::string script) {
    // Every "@" is replaced, not just the first, so one script can name several shots.
    for (std::size_t at; (at = script.find('@')) != std::string::npos;) script.replace(at, 1, dir.path().string() + "/");
    return ScriptKeys(parseKeyScript(script), screen.bitmap);
  }
  bool shotExists(const std::string& name) const {
    // A shot counts as taken only when both of its files are there, the picture and the text.
    return std::filesystem::exists(dir.path() / (name + ".png")) && std::filesystem::exists(dir.path() / (name + ".txt"));
  }
  // The shot holds the screen as it is now, picture and text.
  void expectShotOfScreen(const std::string& name) const {
    // Both comparisons use the screen at the time of this call, so call it before anything else is
    // drawn.
    EXPECT_EQ(test::readBytes(dir.path() / (name + ".txt")), screenText(screen.bitmap));
    const auto picture = readPng(dir.path() / (name + ".png"));
    // Stops the helper before an empty optional is dereferenced.
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(*picture == rgbImageOf(screen.bitmap));
  }
  void print(int row, const char* text) {
    screen.text.moveCursor(row, 1);
    screen.text.printText(text, false);
  }

  test::TempDir dir;
  Screen screen;
};

TEST_F(ScriptKeysShots, Poll_takesTheShotThenAnswersFromTheTokensAfterIt) {
  ScriptKeys keys = keysFor("shot:@first F1");
  print(3, "before the poll");
  EXPECT_FALSE(shotExists("first"));
  // One poll handles two tokens: the shot costs no request of its own, and the key behind it is
  // the answer.
  EXPECT_EQ(keys.poll(), std::optional<int>(kKeyF1));
  expectShotOfScreen("first");
}

TEST_F(ScriptKeysShots, Shot_showsTheScreenAtTheRequestNotAtTheKeyBefore) {
  ScriptKeys keys = keysFor("Enter shot:@later Esc");
  print(1, "old");
  EXPECT_EQ(keys.poll(), std::optional<int>(13));
  EXPECT_FALSE(shotExists("later"));
  print(1, "new");
  // Changed after the first poll, so the expected picture is made with the palette in force at the
  // wait.
  screen.setPalette(15, Screen::rgb(10, 20, 30));
  EXPECT_EQ(keys.wait(), 27);
  expectShotOfScreen("later");
  EXPECT_NE(test::readBytes(dir.path() / "later.txt").find("new"), std::string::npos);
}

TEST_F(ScriptKeysShots, ShotAfterAPause_waitsForTheEndOfThePause) {
  ScriptKeys keys = keysFor("pass:1 shot:@after Enter");
  // The single pass uses up this whole poll, so the shot behind it must not exist yet.
  EXPECT_EQ(keys.poll(), std::nullopt);
  EXPECT_FALSE(shotExists("after"));
  print(5, "second poll");
  EXPECT_EQ(keys.poll(), std::optional<int>(13));
  expectShotOfScreen("after");
}

TEST_F(ScriptKeysShots, WaitPassingOverAPause_takesTheShotsOnBothSides) {
  ScriptKeys keys = keysFor("shot:@one pass:4 shot:@two Esc");
  EXPECT_EQ(keys.wait(), 27);
  EXPECT_TRUE(shotExists("one"));
  EXPECT_TRUE(shotExists("two"));
}

TEST_F(ScriptKeysShots, ShotAsTheLastToken_isTakenBeforeTheRunStops) {
  ScriptKeys keys = keysFor("Enter shot:@end");
  EXPECT_EQ(keys.poll(), std::optional<int>(13));
  print(2, "last screen");
  // The shot has to be on disk although the same poll ends in an exception.
  EXPECT_THROW(keys.poll(), StopRun);
  expectShotOfScreen("end");
}

TEST_F(ScriptKeysShots, ShotThatCannotBeWritten_throwsNamingTheFile) {
  ScriptKeys keys = keysFor("shot:@missing/dir/x Enter");
  // A plain EXPECT_THROW would not give access to the message, which has to name the picture file.
  try {
    keys.poll();
    FAIL() << "no error";
  } catch (const ScreenFileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing/dir/x.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace lc
