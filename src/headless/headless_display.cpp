#include "headless/headless_display.h"

#include "headless/stop_run.h"

namespace lc {

void HeadlessDisplay::endOfPass() {
  ++passes_;
  if (passes_ >= maxPasses_) throw StopRun{StopRun::Reason::MaxPasses};
  clock_.advanceSeconds(tickSeconds_);
}

void HeadlessDisplay::endOfTitleStep() {
  if (++titleSteps_ >= maxPasses_) throw StopRun{StopRun::Reason::MaxPasses};
}

}  // namespace lc
