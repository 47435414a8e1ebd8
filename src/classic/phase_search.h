#pragma once
// The next principal phases, found by stepping the instant as the F5 list does.

#include <functional>
#include <string>

#include "classic/instant_entries.h"
#include "core/clock.h"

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
FoundPhase phaseAt(float target, const std::string& dateText, const std::string& timeText);
// "    Full Moon:  March 25, 2024": name, month, day, four-position year.
std::string phaseDateText(const FoundPhase& phase);
// "at 7h".
std::string phaseHourText(const FoundPhase& phase);

enum class PhaseListEnd { Complete, Abandoned, RangeEnd };

// What the caller sees of a search; every member may be left empty.
struct PhaseSearchHooks {
  std::function<void(int line, float target)> searching;  // a phase's search begins
  std::function<void(int line, const FoundPhase&)> found;
  std::function<bool()> abandon;  // asked after every trial that settles nothing
};

// The engine as the search sees it: the phase measure (degrees, 0 < value
// <= 360) of a local date and time text.
using PhaseMeasureOf = std::function<float(const std::string& dateText, const std::string& timeText)>;

// Finds the next `count` principal phases after the instant of the entries
// ("" or "C": the clock), whose phase measure is startMeasure. The trials
// move a copy of the entries by steps of their own, so nothing of the
// caller's changes. Lines are numbered from 1.
PhaseListEnd findNextPhases(const PhaseMeasureOf& measureOf, const InstantEntries& start, float startMeasure,
                            Clock& clock, int count, const PhaseSearchHooks& hooks);

}  // namespace lc
