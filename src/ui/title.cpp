#include "ui/title.h"

#include <cmath>

#include "core/numbers.h"
#include <string>

namespace lc {

namespace {

// The title box's text: capitals, 32 characters with a blank at each end,
// on row 24 from column 34.
constexpr const char* kTitleCaption = " LUNARCALC - LUNAR OBSERVING AIDS ";

// Every band line runs across the screen, falling 229 pixels to the right.
void bandLine(Painter& p, double y, int colour) { p.drawLine(0, y, 639, y - 229, colour); }

// The five bands, drawn while their colours are black. Each boundary is
// drawn in the colour of the band below it as that band's fill border, and
// again in the colour of the band above before that one is filled; then two
// lines on each side soften it.
void drawBands(Painter& p) {
  struct Band {
    double lineY[2];
    int lines;
    double fillY;
    int colour;
  };
  static constexpr Band kBands[] = {
      {{429, 0}, 1, 430, 13}, {{429, 379}, 2, 380, 12}, {{379, 329}, 2, 340, 11},
      {{329, 279}, 2, 280, 10}, {{279, 0}, 1, 240, 9},
  };
  for (const Band& b : kBands) {
    for (int i = 0; i < b.lines; ++i) bandLine(p, b.lineY[i], b.colour);
    p.floodFill(0, b.fillY, b.colour, b.colour);
  }
  struct Edge {
    double y1, y2;
    int colour;
  };
  static constexpr Edge kEdges[] = {
      {431, 434, 12}, {428, 425, 13}, {381, 384, 11}, {378, 375, 12},
      {331, 334, 10}, {328, 325, 11}, {281, 284, 9},  {278, 275, 10},
  };
  for (const Edge& e : kEdges) {
    bandLine(p, e.y1, e.colour);
    bandLine(p, e.y2, e.colour);
  }
}

void setTitlePalette(Screen& screen) {
  for (int i = 9; i <= 13; ++i) {
    const int grey = 3 * i - 19;  // 8, 11, 14, 17, 20: darkest at the top
    screen.setPalette(i, Screen::rgb(grey, grey, grey));
  }
  static constexpr Screen::PaletteSetting kScenePalette[] = {
      {0, 0, 13, 35}, {1, 10, 55, 63}, {2, 10, 18, 39}, {3, 0, 8, 32}, {5, 63, 1, 62}, {6, 0, 62, 1},
  };
  screen.setPalettes(kScenePalette);
}

// Meridians and parallels on the right half of the sphere at (280, 240),
// radius 200, for latitudes 0.1, 7.1, ... 84.1 degrees (a single-precision
// running value, as the loop counts it).
void drawGrid(Painter& p, double degToRad) {
  for (float i = 0.1f; i <= 90.1f; i = static_cast<float>(double(i) + 7)) {
    const float aspect = static_cast<float>(1 / std::sin(i * degToRad));
    p.drawCircle(280, 240, 200, 4, 270 * degToRad, 90 * degToRad, aspect);
    const float up = static_cast<float>(240 + 200 * std::sin(i * degToRad));
    const float down = static_cast<float>(240 - 200 * std::sin(i * degToRad));
    const float limb = static_cast<float>(280 + 200 * std::cos(i * degToRad));
    p.drawLine(280, up, limb, up, 4);
    p.drawLine(280, down, limb, down, 4);
  }
}

void drawLightSources(Painter& p) {
  p.drawLine(390, 120, 1000, 1500, 5);
  p.drawLine(390, 120, -1000, 1000, 5);
  p.drawLine(390, 122, 1000, 1500, 5);
  p.drawLine(388, 120, -1000, 1000, 5);
  p.drawCircle(389, 121, 25, 5);
  p.drawLine(210, 410, -100, -2000, 6);
  p.drawLine(210, 410, 5000, -1000, 6);
  p.drawLine(209, 410, -100, -2000, 6);
  p.drawLine(210, 411, 5000, -1000, 6);
  p.drawCircle(209, 411, 25, 6);
}

// A point of the circle (cx, cy, r) at angle a, in pixels with y downward.
struct Point {
  double x, y;
};
Point onCircle(double cx, double cy, double r, double a) { return {cx + r * std::cos(a), cy - r * std::sin(a)}; }

// Joins an end of the inner arc to the outer circle along the outer radius,
// so the crescent's outline is closed whatever the arcs' rasterisation.
void closeCrescentEnd(Painter& p, double innerAngle) {
  const Point end = onCircle(305, 255, 205, innerAngle);
  const double dx = end.x - 280, dy = end.y - 240;
  const double length = std::hypot(dx, dy);
  p.drawLine(end.x, end.y, 280 + 200 * dx / length, 240 + 200 * dy / length, 15);
}

// The lit crescent on the upper left, between the Moon's limb and a larger
// circle set off to the lower right, with a shaded inner edge.
void drawCrescent(Painter& p) {
  p.drawCircle(280, 240, 200, 15, 1.1, 4.1);
  p.drawCircle(305, 255, 205, 15, 1.27, 3.9);
  closeCrescentEnd(p, 1.27);
  closeCrescentEnd(p, 3.9);
  p.floodFill(130, 130, 15, 15);
  p.drawCircle(280, 240, 200, 13, 1.1, 4.1);
  struct Shade {
    double radius, from, to;
    int colour;
  };
  static constexpr Shade kShading[] = {
      {204, 1.24, 3.96, 8}, {205, 1.26, 3.94, 13}, {206, 1.28, 3.91, 8}, {207, 1.31, 3.88, 7}, {208, 1.34, 3.85, 7},
  };
  for (const Shade& s : kShading) p.drawCircle(305, 255, s.radius, s.colour, s.from, s.to);
}

// The dark limb on the right and three radii to the centre.
void drawDarkLimb(Painter& p, double degToRad) {
  p.drawCircle(280, 240, 200, 14, 4.1835, 1.0415);
  const float angles[] = {1.0415f, 4.1835f, static_cast<float>(90 * degToRad + 4.1885)};
  for (float a : angles) {
    const Point rim = onCircle(280, 240, 200, a);
    p.drawLine(rim.x, rim.y, 280, 240, 14);
  }
}

// The raised, bevelled box behind the caption, with an engraved inner line.
void drawTitleBox(Screen& screen) {
  Painter& p = screen.painter;
  screen.text.setTextColour(1);
  p.fillBox(256, 354, 544, 396, 0);
  p.drawBox(256, 354, 544, 396, 2);
  p.drawBox(257, 355, 543, 395, 2);
  p.drawLine(544, 354, 544, 396, 3);
  p.drawLine(256, 396, 544, 396, 3);
  p.drawLine(543, 355, 543, 395, 3);
  p.drawLine(257, 395, 543, 395, 3);
  p.drawBox(261, 359, 540, 392, 2);
  p.drawBox(260, 358, 539, 391, 3);
  screen.text.moveCursor(24, 34);
  screen.text.printText(kTitleCaption, true);
}

// An engraved groove round the screen: light outside and dark inside at the
// top and left, the other way round at the right and bottom.
void drawScreenFrame(Painter& p) {
  p.drawBox(10, 10, 629, 469, 2);
  p.drawBox(11, 11, 629, 469, 3);
  p.drawBox(10, 10, 628, 468, 2);
}

// One step of the light sources' colour cycle; true when a key ended it.
bool animationStep(std::string& key, Services& io, int i) {
  io.screen.setPalette(5, Screen::rgb(63, i / 2, 63 - i));
  io.screen.setPalette(6, Screen::rgb(0, 63 - i, i));
  key = io.keyboard.pollKey();
  if (!key.empty()) return true;
  io.display.endOfTitleStep();
  return false;
}

std::string animateUntilKey(Services& io) {
  std::string key;
  while (true) {
    for (int i = 0; i <= 62; i += 2)
      if (animationStep(key, io, i)) return key;
    for (int i = 63; i >= 1; i -= 2)
      if (animationStep(key, io, i)) return key;
  }
}

}  // namespace

std::string showTitle(Services& io) {
  Screen& screen = io.screen;
  Painter& p = screen.painter;
  for (int i = 9; i <= 13; ++i) screen.setPalette(i, Screen::rgb(0, 0, 0));
  drawBands(p);
  setTitlePalette(screen);
  drawGrid(p, kDegToRad);
  drawLightSources(p);
  drawCrescent(p);
  drawDarkLimb(p, kDegToRad);
  drawTitleBox(screen);
  drawScreenFrame(p);
  return animateUntilKey(io);
}

}  // namespace lc
