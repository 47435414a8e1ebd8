// The headless runner's key-script parser on arbitrary text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "headless/key_script.h"
#include "screen/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  try {
    for (const lc::ScriptAction& action : lc::parseKeyScript(script)) {
      // A negative pause or a key no KeySource delivers means the parser let a bad token through.
      if (const auto* pause = std::get_if<lc::ScriptPause>(&action); pause && pause->polls < 0) std::abort();
      if (const auto* key = std::get_if<lc::ScriptKey>(&action); key && (key->value < 0 || key->value > lc::kKeyF5)) {
        std::abort();
      }
    }
  } catch (const lc::KeyScriptError& e) {
    // The error's position must lie inside the script (the line after the last one at most).
    long lines = 1;
    for (const char c : script) lines += c == '\n';
    if (e.line() < 1 || e.line() > lines || e.column() < 1 || static_cast<std::size_t>(e.column()) > script.size() + 1) {
      std::fprintf(stderr, "error at line %d column %d of a %ld-line script\n", e.line(), e.column(), lines);
      std::abort();
    }
  }
  return 0;
}
