#pragma once
// F5: the next twelve principal phases.

#include <functional>
#include <string>

#include "app/app_state.h"
#include "platform/clock.h"
#include "platform/services.h"

namespace lc {

// One principal phase as the list shows it.
struct FoundPhase {
  float target = 0;      // phase measure: 90 full moon, 180 last quarter, 270 new moon, 360 first quarter
  std::string dateText;  // the trial instant that settled it, "mm-dd-yyyy"
  std::string timeText;  // "hh:mm:ss", at most 10 minutes after the phase
  int year = 0, month = 0, day = 0;  // local date of the rounded hour
  int hour = 0;                      // 0..23
  long trials = 0;                   // trial instants computed to find it
};

// The date and rounded hour printed for a phase settled at the given texts:
// the hour is rounded on the tens of minutes (a half to the even hour), and
// an hour of 24 carries into the next day, month and year.
FoundPhase phaseAt(const AppState& s, float target, const std::string& dateText, const std::string& timeText);
// "    Full Moon:  March 25, 2024": name, month, day, four-position year.
std::string phaseDateText(const AppState& s, const FoundPhase& phase);
// "at 7h".
std::string phaseHourText(const FoundPhase& phase);

enum class PhaseListEnd { Complete, Abandoned, RangeEnd };

// What the caller sees of a search; every member may be left empty.
struct PhaseSearchHooks {
  std::function<void(int line, float target)> searching;  // a phase's search begins
  std::function<void(int line, const FoundPhase&)> found;
  std::function<bool()> abandon;  // asked after every trial that settles nothing
};

// Finds the next `count` principal phases after the instant of the entries
// ("" or "C": the clock), whose phase measure s.phaseMeasure must hold. Uses
// the engine's working fields and the step fields; gives the entries back
// unchanged. Lines are numbered from 1.
PhaseListEnd findNextPhases(AppState& s, Clock& clock, int count, const PhaseSearchHooks& hooks);

// The F5 dialog: the list on rows 14 to 25; any key abandons it.
void phaseSearch(AppState& s, Services& io);

}  // namespace lc
