#pragma once
// The Moon disc at world (539, 379), radius 100, following the phase measure
// by sweeping the terminator in steps of 0.2 degree of phase.

#include "app/app_state.h"
#include "platform/painter.h"

namespace lc {

void drawEmptyDisc(Painter& painter);
// Once per pass, after the phase is computed.
void updateMoonPicture(AppState& s, Painter& painter);
// One step at sweepPhase (also used to repaint the disc after the marker).
void drawPhase(const AppState& s, Painter& painter);

}  // namespace lc
