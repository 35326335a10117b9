/*
 * Converts the millimetre inputs to metres and applies the pipe and duct formulas, keeping the
 * evaluation order the header fixes.
 */
#include "insulcoatquantities.h"

PipeQuantities computePipeQuantities(double outerDiameterMm, double insulationThicknessMm,
                                     double lengthM)
{
    const double D = outerDiameterMm / MillimetresPerMetre;
    const double T = insulationThicknessMm / MillimetresPerMetre;
    const double L = lengthM;
    PipeQuantities q;
    // For D = 219 mm and L = 100 m: 0.219 × 3.1415926 × 100 ≈ 68.80 m².
    q.outerSurfaceArea = (D * CalcPi) * L;
    q.insulationSurfaceArea =
        (((InsulationAreaFactor * T + D) + InsulationAreaAllowance) * CalcPi) * L;
    q.insulationVolume =
        (T * (InsulationVolumeFactor * ((InsulationVolumeFactor * T + D) * CalcPi))) * L;
    return q;
}

DuctQuantities computeDuctQuantities(double sideAMm, double sideBMm, double insulationThicknessMm,
                                     double lengthM)
{
    const double A = sideAMm / MillimetresPerMetre;
    const double B = sideBMm / MillimetresPerMetre;
    const double T = insulationThicknessMm / MillimetresPerMetre;
    const double L = lengthM;
    // c is 2.1·δ per side, so across the four sides the perimeter gains 8.4·δ plus 4 × 0.0082 =
    // 0.0328 m, as the written formula says.
    const double c = InsulationAreaFactor * T;
    const double e = T + T;
    // e + f = 2·δ × 1.033 = 2.066·δ, the increase of each side in the volume formula.
    const double f = e * DuctVolumeIncrement;
    DuctQuantities q;
    q.areaBeforeInsulation = (2.0 * B + 2.0 * A) * L;
    q.insulationSurfaceArea =
        (2 * (((c + A) + InsulationAreaAllowance) + ((B + c) + InsulationAreaAllowance))) * L;
    q.insulationVolume = ((((e + A) + f) * ((e + B) + f)) - A * B) * L;
    return q;
}
