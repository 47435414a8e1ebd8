#pragma once
// The whole program on a framebuffer, with keys from a queue and a clock that
// stands still: what the main loop, the dialogs and the stepping tests drive.

#include <string>

#include "ui/app_state.h"
#include "ui/services.h"
#include "screen/text_grid.h"
#include "support/null_display.h"
#include "support/queued_keys.h"

namespace lc::test {

struct ProgramRig {
  explicit ProgramRig(CivilTime now = CivilTime{2024, 4, 12, 21, 0, 0}) : clock(now) {
    initialiseTables(state);
    state.timeZone = 0;
    state.placeName = "Greenwich";
    for (int n = 1; n <= 5; ++n) keyboard.bindFunctionKey(n, std::string(1, static_cast<char>(200 + n)));
    screen.setScreenMode();
  }

  // Row r (1..30) of the text dump, 80 characters of UTF-8.
  std::string row(int r) const {
    const std::string dump = screenText(screen.bitmap);
    std::size_t begin = 0;
    for (int i = 1; i < r; ++i) begin = dump.find('\n', begin) + 1;
    return dump.substr(begin, dump.find('\n', begin) - begin);
  }

  // `count` cells of text row r from column c on, as UTF-8.
  std::string cells(int r, int c, int count) const {
    const std::string line = row(r);
    std::size_t begin = 0;
    auto skipCharacter = [&](std::size_t& i) {
      ++i;
      while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
    };
    for (int i = 1; i < c; ++i) skipCharacter(begin);
    std::size_t end = begin;
    for (int i = 0; i < count && end < line.size(); ++i) skipCharacter(end);
    return line.substr(begin, end - begin);
  }

  AppState state;
  Screen screen;
  QueuedKeys keys;
  Keyboard keyboard{keys};
  ManualClock clock;
  NullDisplay display;
  Services io{screen, keyboard, clock, display};
};

}  // namespace lc::test
