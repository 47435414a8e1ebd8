// Turtle strokes. A text is read letter by letter; a letter may carry a
// whole-number argument written straight after it (blanks allowed between).
// Letters that are not commands, digits without a command, blanks and
// semicolons are passed over, so "C1;D8 L" and "C1D8L" draw alike; letters
// may be lower case.
//
//   U D L R E F G H [n]  move n pixels (default 1) up, down, left, right,
//                        up-right, down-right, down-left, up-left (n on
//                        each axis for the diagonals), drawing a line
//                        from the pen to the end, both ends included
//   B                    the next move only moves the pen
//   N                    the next move leaves the pen where it began
//   C n                  turtle colour n (15 after a screen mode)
//   P f[,b]              flood fill at the pen with colour f up to border
//                        colour b (b = f when left out)

#include <algorithm>
#include <cctype>
#include <optional>

#include "screen/painter.h"

namespace lc {

namespace {

// Counts beyond this are cut to it: a billion pixels leaves the screen in any
// direction, and the pen arithmetic stays exact.
constexpr long long kMaxCount = 1'000'000'000;

struct Move {
  char letter;
  int dx, dy;  // screen pixels, y downward
};
constexpr Move kMoves[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0}, {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
};

const Move* findMove(char letter) {
  for (const Move& m : kMoves)
    if (m.letter == letter) return &m;
  return nullptr;
}

class TurtleReader {
 public:
  explicit TurtleReader(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  char letter() { return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++]))); }

  std::optional<long long> number() {
    skipBlanks();
    if (done() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return std::nullopt;
    long long value = 0;
    for (; !done() && std::isdigit(static_cast<unsigned char>(text_[at_])); ++at_)
      value = std::min(kMaxCount, value * 10 + (text_[at_] - '0'));
    return value;
  }

  bool comma() {
    skipBlanks();
    if (done() || text_[at_] != ',') return false;
    ++at_;
    return true;
  }

 private:
  void skipBlanks() {
    while (!done() && text_[at_] == ' ') ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void Painter::drawTurtle(std::string_view commands) {
  TurtleReader reader(commands);
  bool penUp = false, returnAfter = false;
  while (!reader.done()) {
    const char c = reader.letter();
    if (const Move* m = findMove(c)) {
      const double n = static_cast<double>(reader.number().value_or(1));
      const Point from{penX_, penY_}, to{penX_ + m->dx * n, penY_ + m->dy * n};
      if (!penUp) rasterLine(from, to, turtleColour_);
      if (!returnAfter) movePen(to);
      penUp = returnAfter = false;
    } else if (c == 'B') {
      penUp = true;
    } else if (c == 'N') {
      returnAfter = true;
    } else if (c == 'C') {
      if (const auto n = reader.number()) turtleColour_ = static_cast<int>(*n & 0x0F);
    } else if (c == 'P') {
      const auto fill = reader.number();
      if (!fill) continue;
      const auto border = reader.comma() ? reader.number() : std::nullopt;
      fillFrom({penX_, penY_}, static_cast<int>(*fill & 0x0F), static_cast<int>(border.value_or(*fill) & 0x0F));
    }
  }
}

}  // namespace lc
