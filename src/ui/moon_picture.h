#pragma once
// The Moon disc at world (539, 379), radius 100, following the phase measure
// by sweeping the terminator in steps of 0.2 degree of phase.

#include "screen/painter.h"

namespace lc {

// The picture's own state between passes.
struct PictureSweep {
  float previousPhase = 0.0f;  // the phase measure the picture shows
  float sweepEnd = 0.0f;
  float sweepPhase = 0.0f;
};

void drawEmptyDisc(Painter& painter);
// How a pass draws: `full` resets the disc and draws the phase in full,
// `simulation` while a time-lapse runs.
struct PictureMode {
  bool full = false;
  bool simulation = false;
};

// Once per pass, after the phase is computed.
void updateMoonPicture(PictureSweep& sweep, float phaseMeasure, PictureMode mode, Painter& painter);
// One step at sweepPhase (also used to repaint the disc after the marker).
void drawPhase(const PictureSweep& sweep, PictureMode mode, Painter& painter);

}  // namespace lc
