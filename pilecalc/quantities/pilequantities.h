#pragma once

#include "calcconstants.h"

#include <optional>

// Totals for N identical piles, in the order of the result panel's indices.
struct PileQuantities
{
    double pileLength = 0;      // m
    double pileVolume = 0;      // m³
    double sectionArea = 0;     // m²
    double earthworkVolume = 0; // m³
};

// Well pile II refuses diameters closer than this: its transition divides by D2 − D1.
inline constexpr double WellPileDiameterTolerance = 1e-6;

// Every expression is evaluated exactly as parenthesised: the last bits decide
// the second decimal on rounding boundaries.
PileQuantities calcRectangularStake(int N, double H, double H1, double A, double B);
PileQuantities calcCirculeStake(int N, double H, double H1, double D);
PileQuantities calcCirculeBallStake(int N, double H, double H1, double D);
PileQuantities calcWellPile1Stake(int N, double H1, double H2, double H3, double H4, double D1,
                                  double D2);
// Empty when D1 and D2 are equal within WellPileDiameterTolerance.
std::optional<PileQuantities> calcWellPile2Stake(int N, double H1, double H2, double H3, double H4,
                                                 double D1, double D2);
