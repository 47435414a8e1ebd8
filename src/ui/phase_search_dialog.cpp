/*
 * Prints a heading, then hands the search a set of hooks that write its progress into the dialog
 * area as it runs. Each line first gets a placeholder with the phase name, which the found date
 * and hour then overprint. Control returns here when the list is full, abandoned or out of
 * calendar.
 */
#include "ui/phase_search_dialog.h"

#include <string>
#include <string_view>

#include "classic/engine.h"
#include "classic/phase.h"
#include "classic/phase_search.h"
#include "ui/input_field.h"

namespace lc {

namespace {

constexpr int kListLength = 12;
constexpr int kListColumn = 3;
constexpr int kHourColumn = 39;
constexpr std::string_view kPlaceholder = ":  (calculating...)";

int listRow(int line) { return 13 + line; }

// Targets are multiples of 90 degrees, so 270 gives index 3.
const char* nameOf(float target) { return phaseName(static_cast<int>(target / 90)); }

}  // namespace

void phaseSearch(const InstantEntries& entries, float timeZone, float phaseMeasure, LoopSignals& loop,
                 Services& io) {
  TextGrid& text = io.screen.text;
  clearDialogArea(io.screen.painter);
  text.moveCursor(12, 1);
  text.setTextColour(9);
  text.printText("Next phases of the moon (approximate time)", false);
  text.setTextColour(7);

  // Kept outside the hooks because the search's result does not say which line still holds a
  // placeholder.
  int currentLine = 0;
  PhaseSearchHooks hooks;
  hooks.searching = [&](int line, float target) {
    currentLine = line;
    text.moveCursor(listRow(line), kListColumn);
    text.printText(nameOf(target) + std::string(kPlaceholder), true);
  };
  hooks.found = [&](int line, const FoundPhase& phase) {
    text.moveCursor(listRow(line), kListColumn);
    text.printText(phaseDateText(phase), false);
    text.tabTo(kHourColumn);
    text.printText(phaseHourText(phase), true);
  };
  // The key that abandons the search is swallowed with it.
  hooks.abandon = [&] { return !io.keyboard.pollKey().empty(); };

  const PhaseMeasureOf measureOf = [timeZone](const std::string& date, const std::string& time) {
    return phaseMeasureAt(CivilInstant{date, time, timeZone});
  };
  if (findNextPhases(measureOf, entries, phaseMeasure, io.clock, kListLength, hooks) == PhaseListEnd::RangeEnd) {
    // The calendar ends before this phase: the list stops with the lines found.
    text.moveCursor(listRow(currentLine), kListColumn);
    // 39 - 3 = 36 blanks wipe the placeholder from column 3 through 38.
    text.printText(std::string(kHourColumn - kListColumn, ' '), true);
  }
  // Set however the search ended; runPass clears its flag before dispatch, so this request
  // survives until the next pass.
  loop.fullRedraw = 1;
  loop.lastKey = "";
}

}  // namespace lc
