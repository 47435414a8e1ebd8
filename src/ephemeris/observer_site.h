#pragma once
// Where the observer stands on the Earth, as the topocentric sky takes it.

namespace lc {

struct Site {
  double latitudeDeg = 0;   // geodetic, north positive, -90..90
  double longitudeDeg = 0;  // east positive, -180..180
  double heightM = 0;       // above sea level, -500..9000
};

}  // namespace lc
