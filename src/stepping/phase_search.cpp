#include "stepping/phase_search.h"

#include <string>
#include <string_view>

#include "astro/julian_date.h"
#include "astro/phase.h"
#include "astro/sun_moon.h"
#include "dialogs/input_field.h"
#include "platform/text_format.h"
#include "stepping/clock_advance.h"

namespace lc {

namespace {

constexpr int kListLength = 12;
constexpr int kListColumn = 3;
constexpr int kHourColumn = 39;
constexpr std::string_view kPlaceholder = ":  (calculating...)";

int listRow(int line) { return 13 + line; }

// The principal phase the measure reaches next.
float firstTarget(float measure) {
  if (measure < 90) return 90;
  if (measure < 180) return 180;
  if (measure < 270) return 270;
  return 360;
}

// Full moon, last quarter, new moon, first quarter, and round again.
float followingTarget(float target) { return target == 360 ? 90 : target + 90; }

const std::string& nameOf(const AppState& s, float target) { return s.phaseName(static_cast<int>(target / 90)); }

// The phase measure of the trial instant in the entries, read so that it can
// be compared with the target directly.
float trialMeasure(AppState& s, float target) {
  s.dateText = s.dateEntry;
  s.timeText = s.timeEntry;
  parseWorkingInstant(s);
  computeJulianDate(s);
  computeSunMoon(s);
  float measure = computePhase(s).phaseMeasure;
  // The first quarter sits at 360, where the measure starts again from 0.
  if (target == 360 && measure < 90) measure += 360;
  // The measure goes once round the circle in a lunation and a 10-day step
  // moves it by about 120 degrees, so a step can carry it past the target
  // and on past 360. Read within half a circle of the target, a trial that
  // lies beyond the target is always above it and one still short of it
  // below it, whichever way the measure wrapped.
  if (measure <= target - 180) measure += 360;
  if (measure > target + 180) measure -= 360;
  return measure;
}

// After a step that passed the target the search goes on with the next
// stage: 10 days forward, 1 day back, 10 hours forward, 1 hour back, 10
// minutes forward. True when the 10-minute stage passed it, which settles
// the phase. Only one step is non-zero, so exactly one of the tests applies.
bool nextStage(AppState& s) {
  if (s.minuteStep == 10) {
    s.minuteStep = 0;
    return true;
  }
  if (s.hourStep == -1) {
    s.hourStep = 0;
    s.minuteStep = 10;
  }
  if (s.hourStep == 10) s.hourStep = -1;
  if (s.dayStep == -1) {
    s.dayStep = 0;
    s.hourStep = 10;
  }
  if (s.dayStep == 10) s.dayStep = -1;
  return false;
}

bool passes(const AppState& s, float measure, float target) {
  const float direction = s.dayStep + s.hourStep + s.minuteStep;
  return (direction > 0 && measure > target) || (direction < 0 && measure < target);
}

// Steps the entries on from where they stand until the measure reaches the
// target. The starting instant itself is never tested: the first trial is 10
// days later.
PhaseListEnd searchPhase(AppState& s, Clock& clock, float target, const std::function<bool()>& abandon,
                         FoundPhase& found) {
  s.dayStep = 10;
  s.hourStep = 0;
  s.minuteStep = 0;
  for (long trials = 1;; ++trials) {
    if (!advanceClock(s, clock)) return PhaseListEnd::RangeEnd;
    const float measure = trialMeasure(s, target);
    bool settled = measure == target;
    if (!settled && passes(s, measure, target)) settled = nextStage(s);
    if (settled) {
      found = phaseAt(s, target, s.dateEntry, s.timeEntry);
      found.trials = trials;
      return PhaseListEnd::Complete;
    }
    if (abandon && abandon()) return PhaseListEnd::Abandoned;
  }
}

}  // namespace

FoundPhase phaseAt(const AppState& s, float target, const std::string& dateText, const std::string& timeText) {
  FoundPhase p;
  p.target = target;
  p.dateText = dateText;
  p.timeText = timeText;
  p.year = static_cast<int>(textNumber(std::string_view(dateText).substr(dateText.size() - 4)));
  p.day = static_cast<int>(textNumber(std::string_view(dateText).substr(3, 2)));
  p.month = static_cast<int>(textNumber(std::string_view(dateText).substr(0, 2)));
  // Rounded on the tens of minutes: :00 to :29 keep the hour, :40 to :59
  // give the next one, and :30 to :39 make a half that goes to the even hour.
  const double hour = textNumber(std::string_view(timeText).substr(0, 2));
  const double tensOfMinutes = textNumber(charAt(timeText, 4));
  p.hour = static_cast<int>(wholeNumber(hour + tensOfMinutes / 6));
  if (p.hour == 24) {
    p.hour = 0;
    p.day += 1;
  }
  if (p.day > daysInMonth(s, p.month, p.year)) {
    p.day = 1;
    p.month += 1;
  }
  if (p.month == 13) {
    p.month = 1;
    p.year += 1;
  }
  return p;
}

std::string phaseDateText(const AppState& s, const FoundPhase& phase) {
  return formatTemplate("&:  & &_, ####", {nameOf(s, phase.target), s.monthName(phase.month),
                                            trimmedNumberText(static_cast<float>(phase.day)),
                                            static_cast<double>(phase.year)});
}

std::string phaseHourText(const FoundPhase& phase) {
  return "at " + trimmedNumberText(static_cast<float>(phase.hour)) + "h";
}

PhaseListEnd findNextPhases(AppState& s, Clock& clock, int count, const PhaseSearchHooks& hooks) {
  s.secondStep = 0;
  float target = firstTarget(s.phaseMeasure);
  const std::string savedDate = s.dateEntry;
  const std::string savedTime = s.timeEntry;
  if (selectsClock(s.dateEntry)) s.dateEntry = clockDate(clock);
  if (selectsClock(s.timeEntry)) s.timeEntry = clockTime(clock);

  PhaseListEnd end = PhaseListEnd::Complete;
  for (int line = 1; line <= count && end == PhaseListEnd::Complete; ++line) {
    if (hooks.searching) hooks.searching(line, target);
    FoundPhase phase;
    end = searchPhase(s, clock, target, hooks.abandon, phase);
    if (end == PhaseListEnd::Complete && hooks.found) hooks.found(line, phase);
    target = followingTarget(target);
  }

  s.dateEntry = savedDate;
  s.timeEntry = savedTime;
  return end;
}

void phaseSearch(AppState& s, Services& io) {
  TextGrid& text = io.screen.text;
  clearDialogArea(io.screen.painter);
  text.moveCursor(12, 1);
  text.setTextColour(9);
  text.printText("Next phases of the moon (approximate time)", false);
  text.setTextColour(7);

  int currentLine = 0;
  PhaseSearchHooks hooks;
  hooks.searching = [&](int line, float target) {
    currentLine = line;
    text.moveCursor(listRow(line), kListColumn);
    text.printText(nameOf(s, target) + std::string(kPlaceholder), true);
  };
  hooks.found = [&](int line, const FoundPhase& phase) {
    text.moveCursor(listRow(line), kListColumn);
    text.printText(phaseDateText(s, phase), false);
    text.tabTo(kHourColumn);
    text.printText(phaseHourText(phase), true);
  };
  // The key that abandons the search is swallowed with it.
  hooks.abandon = [&] {
    s.lastKey = io.keyboard.pollKey();
    return !s.lastKey.empty();
  };

  if (findNextPhases(s, io.clock, kListLength, hooks) == PhaseListEnd::RangeEnd) {
    // The calendar ends before this phase: the list stops with the lines found.
    text.moveCursor(listRow(currentLine), kListColumn);
    text.printText(std::string(kHourColumn - kListColumn, ' '), true);
  }
  s.fullRedraw = 1;
  s.lastKey = "";
}

}  // namespace lc
