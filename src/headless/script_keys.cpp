#include "headless/script_keys.h"

#include <string>
#include <utility>
#include <variant>

#include "headless/screen_files.h"
#include "headless/stop_run.h"

namespace lc {

ScriptKeys::ScriptKeys(std::vector<ScriptAction> script, const Bitmap& screen)
    : script_(std::move(script)), screen_(screen) {}

const ScriptAction* ScriptKeys::current() const { return next_ < script_.size() ? &script_[next_] : nullptr; }

void ScriptKeys::usedUp() { throw StopRun{StopRun::Reason::ScriptUsedUp}; }

void ScriptKeys::takeShots() {
  while (const ScriptAction* action = current()) {
    const auto* shot = std::get_if<ScriptShot>(action);
    if (!shot) return;
    writeScreenPng(screen_, shot->name + ".png");
    writeScreenText(screen_, shot->name + ".txt");
    ++next_;
  }
}

std::optional<int> ScriptKeys::poll() {
  takeShots();
  while (const ScriptAction* action = current()) {
    if (const auto* key = std::get_if<ScriptKey>(action)) {
      ++next_;
      return key->value;
    }
    const auto& pause = std::get<ScriptPause>(*action);
    if (emptyPollsDone_ < pause.polls) {
      ++emptyPollsDone_;
      return std::nullopt;
    }
    // The pause is over: the tokens after it answer this poll.
    ++next_;
    emptyPollsDone_ = 0;
    takeShots();
  }
  usedUp();
}

int ScriptKeys::wait() {
  takeShots();
  while (const ScriptAction* action = current()) {
    if (const auto* key = std::get_if<ScriptKey>(action)) {
      ++next_;
      return key->value;
    }
    ++next_;
    emptyPollsDone_ = 0;
    takeShots();
  }
  usedUp();
}

}  // namespace lc
