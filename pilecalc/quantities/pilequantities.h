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

// A hand-dug pile: the earthwork is dug at the lining's outer diameter, and
// the lining and the core are priced apart. In the order of its result fields.
struct LinedPileQuantities
{
    double pileLength = 0;      // m
    double coreVolume = 0;      // m³, the earthwork less the lining
    double liningVolume = 0;    // m³
    double earthworkVolume = 0; // m³
};

// H1 is the lined shaft: rings of outer diameter d + 2×t1, inner diameter d
// at the top and d + 2×t1 − 2×t2 at the bottom. Below it the unlined bell of
// well pile I: widening from d to D2 over H2, straight over H3, a cap of H4.
// Empty when the rings' bottom is thicker than the hole's radius (d2 < 0):
// no lining has that shape, and its volume would come out negative.
std::optional<LinedPileQuantities> calcLinedPile(int N, double H1, double H2, double H3, double H4,
                                                 double d, double D2, double t1, double t2);
