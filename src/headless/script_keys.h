#pragma once
// The headless runner's keys: every poll and wait of the program is answered
// from the key script, and the run stops (StopRun) when the script is used up.

#include <cstddef>
#include <optional>
#include <vector>

#include "screen/bitmap.h"
#include "screen/keyboard.h"
#include "headless/key_script.h"

namespace lc {

class ScriptKeys : public KeySource {
 public:
  // Shots are taken of `screen`, into the current directory unless their
  // names say otherwise.
  ScriptKeys(std::vector<ScriptAction> script, const Bitmap& screen);

  // A pause's next empty poll, else the next key.
  std::optional<int> poll() override;
  // The next key; pauses are passed over.
  int wait() override;

 private:
  // Shots that stand before the next key or pause are taken at this request.
  void takeShots();
  const ScriptAction* current() const;
  [[noreturn]] static void usedUp();

  std::vector<ScriptAction> script_;
  std::size_t next_ = 0;
  long long emptyPollsDone_ = 0;  // of the pause at next_
  const Bitmap& screen_;
};

}  // namespace lc
