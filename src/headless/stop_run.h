#pragma once
// How the headless runner ends a run from wherever the program is: its key
// source and display throw StopRun, and the runner catches it around the
// program. It is no std::exception, so nothing in the program catches it by
// mistake.

namespace lc {

struct StopRun {
  enum class Reason { ScriptUsedUp, MaxPasses };
  Reason reason;
};

}  // namespace lc
