#pragma once
// The headless runner's display: no pacing and nothing to present; it counts
// the main-loop passes, moves the clock on after each and stops the run
// (StopRun) after the last one allowed. The title's animation steps are
// counted against the same limit, apart, so that a script pausing longer
// than that cannot hold the title up for ever.

#include "core/clock.h"
#include "screen/display.h"

namespace lc {

class HeadlessDisplay : public Display {
 public:
  // tickSeconds: how far the clock moves on at the end of each pass.
  // maxPasses: the run stops at the end of this pass (from 1), or of this
  // step of the title.
  HeadlessDisplay(ManualClock& clock, long long tickSeconds, long long maxPasses)
      : clock_(clock), tickSeconds_(tickSeconds), maxPasses_(maxPasses) {}

  void endOfPass() override;
  void endOfTitleStep() override;
  void holdAboutScreen() override {}

  long long passes() const { return passes_; }

 private:
  ManualClock& clock_;
  long long tickSeconds_;
  long long maxPasses_;
  long long passes_ = 0;
  long long titleSteps_ = 0;
};

}  // namespace lc
