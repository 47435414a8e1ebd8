#pragma once
// The principal phases of the Moon as a first guess, and the lunation an
// instant belongs to.
//
// truePhaseJde: Meeus, Astronomical Algorithms (2nd ed., 1998), chapter 49:
// the mean phase (49.1) with the periodic terms of the true phase and the
// planetary arguments A1..A14. Input k: lunations since the new moon of
// 2000 January 6 (an integer for a new moon, + 0.25, 0.5, 0.75 for the first
// quarter, full moon and last quarter). Output: the instant as a Julian
// Ephemeris Day (TT). Meeus compares it with the ELP-2000/82 theory: a mean
// error of 3.7 s and at most 17.4 s over 1980-2020; a few minutes far from
// the present, which is plenty for a search's first guess.

namespace lc {

// The mean synodic month (days) and the epoch of k = 0 (JDE), Meeus (49.1).
inline constexpr double kSynodicMonthDays = 29.530588861;
inline constexpr double kLunationEpochJde = 2451550.09766;

double truePhaseJde(double k);

// The number of the lunation that holds an event which falls, on average, at
// `meanFraction` of a lunation after the mean new moon (0 new moon, 0.5 full
// moon): the nearest whole k. Events stray from their mean place by under a
// tenth of a lunation, so an instant moved by any search stays with its k.
long long lunationOf(double julianDay, double meanFraction);

}  // namespace lc
