/*
 * Computes the billed totals of N identical piles of each kind: one pile's length, volume and
 * section, each multiplied by the count. Every expression keeps its operands in the written order,
 * since the header requires the last bits to match. Well pile II and the lined pile return empty
 * for inputs whose shape cannot be formed.
 */
#include "pilequantities.h"

#include <cmath>

PileQuantities calcRectangularStake(int count, double H, double H1, double A, double B)
{
    const double N = count;
    const double L = H1 + H;
    const double S = B * A;
    PileQuantities q;
    // Example with N = 2, H = 10, H1 = 0.5, A = 0.4, B = 0.5: L = 10.5 and S = 0.2, giving a
    // length of 21 m, a volume of 4.2 m³ and a section of 0.4 m².
    q.pileLength = L * N;
    // The tip counts with the full section: the tables price it that way.
    q.pileVolume = (S * L) * N;
    q.sectionArea = N * S;
    q.earthworkVolume = q.pileVolume;
    return q;
}

PileQuantities calcCirculeStake(int count, double H, double H1, double D)
{
    const double N = count;
    const double L = H1 + H;
    // S holds π×D², not the area. The quarter is applied in each product after it, so S×0.25 is
    // one pile's section.
    const double S = (CalcPi * D) * D;
    PileQuantities q;
    q.pileLength = N * L;
    q.pileVolume = ((S * L) * 0.25) * N;
    q.sectionArea = (S * 0.25) * N;
    q.earthworkVolume = q.pileVolume;
    return q;
}

PileQuantities calcCirculeBallStake(int count, double H, double H1, double D)
{
    const double N = count;
    const double L = H1 + H;
    const double S = (CalcPi * D) * D;
    const double cylinder = 0.25 * (S * H);
    // This is the spherical segment of height H1 on a base of diameter D, π×H1/6×(3×D²/4+H1²),
    // with 3×D²/4 written as D×(D×3)×0.25.
    const double cap = ((D * (D * 3)) * 0.25 + H1 * H1) * ((CalcPi * H1) / 6);
    PileQuantities q;
    q.pileLength = N * L;
    q.pileVolume = (cap + cylinder) * N;
    q.sectionArea = (S * 0.25) * N;
    q.earthworkVolume = q.pileVolume;
    return q;
}

PileQuantities calcWellPile1Stake(int count, double H1, double H2, double H3, double H4, double D1,
                                  double D2)
{
    const double N = count;
    const double L = ((H2 + H1) + H3) + H4;
    const double S1 = (CalcPi * D1) * D1;
    const double shaft = (S1 * H1) * 0.25;
    const double bell = (((CalcPi * D2) * D2) * H3) * 0.25;
    const double cap = ((D2 * (D2 * 3)) * 0.25 + H4 * H4) * ((H4 * CalcPi) / 6);
    // This is the frustum over H2 from D1 to D2, π×H2/12×(D1²+D1×D2+D2²), taken as a quarter and
    // then a third.
    const double frustum = (0.25 * ((H2 * CalcPi) * ((D2 * D1 + D1 * D1) + D2 * D2))) / 3;
    PileQuantities q;
    q.pileLength = N * L;
    q.pileVolume = (cap + ((frustum + shaft) + bell)) * N;
    q.sectionArea = (S1 * 0.25) * N;
    // The same solid summed in another order; it may differ in the last bit.
    q.earthworkVolume =
        (((((((D2 * D2 + D1 * D1) + D2 * D1) * (H2 * CalcPi)) * 0.25) / 3 + shaft) + bell) + cap) *
        N;
    return q;
}

std::optional<PileQuantities> calcWellPile2Stake(int count, double H1, double H2, double H3,
                                                 double H4, double D1, double D2)
{
    // The check comes before anything else, because with delta at zero the divisions below would
    // be by zero.
    if (std::fabs(D1 - D2) < WellPileDiameterTolerance)
        return std::nullopt;
    const double N = count;
    const double L = ((H2 + H1) + H3) + H4;
    // The transition is the difference of two cones with a common apex.
    const double delta = D2 - D1;
    // F reduces to H2×(D2³−D1³)/delta = H2×(D1²+D1×D2+D2²), the same frustum as well pile I. delta
    // may be negative, for a transition that narrows.
    const double F = (((D1 * H2) / delta + H2) * (D2 * D2)) - (H2 * (D1 * (D1 * D1))) / delta;
    const double body = (F * CalcPi) / 12 + ((((D2 * D2) * H3 + (D1 * D1) * H1) * CalcPi) * 0.25);
    // This is well pile I's cap, written as π×H4/3×(H4²/2+3×D2²/8).
    const double cap = (((H4 * H4) * 0.5 + (D2 * (D2 * 3)) * 0.125) * (CalcPi * H4)) / 3;
    PileQuantities q;
    q.pileLength = N * L;
    q.pileVolume = (cap + body) * N;
    q.sectionArea = ((D1 * (CalcPi * D1)) * 0.25) * N;
    q.earthworkVolume = q.pileVolume;
    return q;
}

std::optional<LinedPileQuantities> calcLinedPile(int count, double H1, double H2, double H3,
                                                 double H4, double d, double D2, double t1,
                                                 double t2)
{
    const double N = count;
    const double D = d + 2 * t1;
    const double d2 = D - 2 * t2;
    // Example: d = 0.8, t1 = 0.175, t2 = 0.1 give D = 1.15 and d2 = 0.95. With t2 = 0.6 instead,
    // d2 = −0.05 and there is no result.
    if (d2 < 0)
        return std::nullopt;
    const double shaft = (((CalcPi * D) * D) / 4) * H1;
    const double widening = ((CalcPi * H2) / 12) * ((d * d + d * D2) + D2 * D2);
    const double bell = (((CalcPi * D2) * D2) / 4) * H3;
    const double cap = ((CalcPi * H4) / 6) * (((3 * D2) * D2) / 4 + H4 * H4);
    LinedPileQuantities q;
    q.pileLength = N * (((H1 + H2) + H3) + H4);
    q.earthworkVolume = N * (((shaft + widening) + bell) + cap);
    // This is the outer cylinder of the lined shaft less its hollow, a frustum from d to d2 over
    // H1. The core is then whatever the earthwork leaves after this ring.
    q.liningVolume = ((N * CalcPi) * ((D * D) / 4 - ((d * d + d * d2) + d2 * d2) / 12)) * H1;
    q.coreVolume = q.earthworkVolume - q.liningVolume;
    return q;
}
