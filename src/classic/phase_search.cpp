#include "classic/phase_search.h"

#include <string>
#include <string_view>

#include "core/calendar.h"
#include "classic/engine.h"
#include "classic/phase.h"
#include "core/text_format.h"
#include "classic/clock_advance.h"

namespace lc {

namespace {

// The principal phase the measure reaches next.
float firstTarget(float measure) {
  if (measure < 90) return 90;
  if (measure < 180) return 180;
  if (measure < 270) return 270;
  return 360;
}

// Full moon, last quarter, new moon, first quarter, and round again.
float followingTarget(float target) { return target == 360 ? 90 : target + 90; }

const char* nameOf(float target) { return phaseName(static_cast<int>(target / 90)); }

// A search's own instant and step: the trial instant moves on from the start
// without touching the caller's entries or step.
struct Trial {
  InstantEntries at;
  ClockStep step;
};

// The phase measure of the trial instant, read so that it can be compared
// with the target directly.
float trialMeasure(const PhaseMeasureOf& measureOf, const Trial& trial, float target) {
  float measure = measureOf(trial.at.dateEntry, trial.at.timeEntry);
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
bool nextStage(ClockStep& s) {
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

bool passes(const ClockStep& s, float measure, float target) {
  const float direction = s.dayStep + s.hourStep + s.minuteStep;
  return (direction > 0 && measure > target) || (direction < 0 && measure < target);
}

// Steps the trial on from where it stands until the measure reaches the
// target. The starting instant itself is never tested: the first trial is 10
// days later.
PhaseListEnd searchPhase(const PhaseMeasureOf& measureOf, Trial& trial, Clock& clock, float target,
                         const std::function<bool()>& abandon, FoundPhase& found) {
  trial.step = ClockStep{10, 0, 0, 0};
  for (long trials = 1;; ++trials) {
    if (!advanceClock(trial.at, trial.step, clock)) return PhaseListEnd::RangeEnd;
    const float measure = trialMeasure(measureOf, trial, target);
    bool settled = measure == target;
    if (!settled && passes(trial.step, measure, target)) settled = nextStage(trial.step);
    if (settled) {
      found = phaseAt(target, trial.at.dateEntry, trial.at.timeEntry);
      found.trials = trials;
      return PhaseListEnd::Complete;
    }
    if (abandon && abandon()) return PhaseListEnd::Abandoned;
  }
}

}  // namespace

FoundPhase phaseAt(float target, const std::string& dateText, const std::string& timeText) {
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
  if (p.day > daysInMonth(p.month, p.year)) {
    p.day = 1;
    p.month += 1;
  }
  if (p.month == 13) {
    p.month = 1;
    p.year += 1;
  }
  return p;
}

std::string phaseDateText(const FoundPhase& phase) {
  return formatTemplate("&:  & &_, ####", {nameOf(phase.target), monthName(phase.month),
                                            trimmedNumberText(static_cast<float>(phase.day)),
                                            static_cast<double>(phase.year)});
}

std::string phaseHourText(const FoundPhase& phase) {
  return "at " + trimmedNumberText(static_cast<float>(phase.hour)) + "h";
}

PhaseListEnd findNextPhases(const PhaseMeasureOf& measureOf, const InstantEntries& start, float startMeasure,
                            Clock& clock, int count, const PhaseSearchHooks& hooks) {
  Trial trial{start, {}};
  if (selectsClock(trial.at.dateEntry)) trial.at.dateEntry = clockDate(clock);
  if (selectsClock(trial.at.timeEntry)) trial.at.timeEntry = clockTime(clock);

  float target = firstTarget(startMeasure);
  PhaseListEnd end = PhaseListEnd::Complete;
  for (int line = 1; line <= count && end == PhaseListEnd::Complete; ++line) {
    if (hooks.searching) hooks.searching(line, target);
    FoundPhase phase;
    end = searchPhase(measureOf, trial, clock, target, hooks.abandon, phase);
    if (end == PhaseListEnd::Complete && hooks.found) hooks.found(line, phase);
    target = followingTarget(target);
  }
  return end;
}

}  // namespace lc
