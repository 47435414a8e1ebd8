#pragma once
// The key script that drives the headless runner: what the program finds each
// time it polls or waits for a key, and when the screen is saved.
//
// Tokens are separated by white space; "#" outside a string starts a comment
// that runs to the end of the line. A token is one of
//   F1..F5, Esc, Enter, Backspace, Up, Down, Left, Right, Home, End, Ins,
//     Del, PgUp, PgDn, F6..F10, F12, Pause
//                                key names, any case; the cursor, editing
//                                and other keys without a character read
//                                as key value 0 (F11 is the window's own)
//   "text"                       types each character; \" and \\ escape; the
//                                string ends on its own line
//   pass  pass:N                 the next 1 (N) polls find no key
//   shot:NAME                    NAME.png and NAME.txt of the screen
// Keywords are case-insensitive; a shot's name is kept as written.

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lc {

// A key value as a KeySource delivers it (a character code or a KeyValue).
struct ScriptKey {
  int value = 0;
  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

// The next `polls` polls find no key; a wait passes over what is left.
struct ScriptPause {
  long long polls = 1;
  friend bool operator==(const ScriptPause&, const ScriptPause&) = default;
};

// The screen is saved when the program next asks for a key.
struct ScriptShot {
  std::string name;
  friend bool operator==(const ScriptShot&, const ScriptShot&) = default;
};

using ScriptAction = std::variant<ScriptKey, ScriptPause, ScriptShot>;

// A token that is not understood, with the line and column (both from 1,
// columns counted in bytes) where it starts.
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, int column, const std::string& problem);
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& problem() const { return problem_; }

 private:
  int line_;
  int column_;
  std::string problem_;
};

// The actions of a whole script, in order; a string gives one ScriptKey per
// character. Throws KeyScriptError at the first bad token.
std::vector<ScriptAction> parseKeyScript(std::string_view script);

}  // namespace lc
