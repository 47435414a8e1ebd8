// The keyboard: function-key bindings and the texts of keys.

#include <gtest/gtest.h>

#include <string>

#include "screen/keyboard.h"
#include "support/queued_keys.h"

namespace lc {
namespace {

TEST(Keyboard, BoundFunctionKeysGiveTheirTextsAndOthersOneCharacter) {
  QueuedKeys keys{kKeyF1, kKeyF5, 'a', 0, kKeyF2};
  Keyboard keyboard(keys);
  keyboard.bindFunctionKey(1, "\xC9");
  keyboard.bindFunctionKey(5, "\xCD");
  EXPECT_EQ(keyboard.pollKey(), "\xC9");
  EXPECT_EQ(keyboard.waitKey(), "\xCD");
  EXPECT_EQ(keyboard.pollKey(), "a");
  EXPECT_EQ(keyboard.pollKey(), std::string(1, '\0'));
  EXPECT_EQ(keyboard.pollKey(), std::string(1, '\0'));  // an unbound function key has no character
  EXPECT_EQ(keyboard.pollKey(), "");
}

TEST(Keyboard, WaitKeyHandsOutALongerBindingOneCharacterAtATime) {
  QueuedKeys keys{kKeyF3, 'z'};
  Keyboard keyboard(keys);
  keyboard.bindFunctionKey(3, "abc");
  EXPECT_EQ(keyboard.waitKey(), "a");
  EXPECT_EQ(keyboard.waitKey(), "b");
  EXPECT_EQ(keyboard.waitKey(), "c");
  EXPECT_EQ(keyboard.waitKey(), "z");
  EXPECT_THROW(keyboard.waitKey(), KeysUsedUp);
}

}  // namespace
}  // namespace lc
