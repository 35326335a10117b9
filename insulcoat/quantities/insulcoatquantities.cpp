/*
 * Computes pipe, duct and fitting quantities in metres. Each public entry point divides its
 * millimetre inputs by 1000, then multiplies the written factors in a fixed order.
 * computeFittingQuantities dispatches on the fitting type to the valve-or-flange, elbow and head
 * shapes, which take metres directly and can also be called alone.
 */
#include "insulcoatquantities.h"

PipeQuantities computePipeQuantities(double outerDiameterMm, double insulationThicknessMm,
                                     double lengthM)
{
    const double D = outerDiameterMm / MillimetresPerMetre;
    const double T = insulationThicknessMm / MillimetresPerMetre;
    const double L = lengthM;
    PipeQuantities q;
    q.outerSurfaceArea = (D * CalcPi) * L;
    q.insulationSurfaceArea =
        (((InsulationAreaFactor * T + D) + InsulationAreaAllowance) * CalcPi) * L;
    // For D = 219, δ = 50 and L = 100: (0.219 + 0.05165) × π ≈ 0.85027, × 1.033 ≈ 0.87833, × 0.05
    // × 100 ≈ 4.39 m³.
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
    const double c = InsulationAreaFactor * T;
    const double e = T + T;
    const double f = e * DuctVolumeIncrement;
    DuctQuantities q;
    q.areaBeforeInsulation = (2.0 * B + 2.0 * A) * L;
    q.insulationSurfaceArea =
        (2 * (((c + A) + InsulationAreaAllowance) + ((B + c) + InsulationAreaAllowance))) * L;
    q.insulationVolume = ((((e + A) + f) * ((e + B) + f)) - A * B) * L;
    return q;
}

FittingQuantities computeValveOrFlange(double D, double T, double n, double lengthFactor)
{
    // The length is a multiple of D (2.5 for a valve, 1.5 for a flange), and K = 1.05 scales all
    // three results here, unlike the elbow.
    const double length = lengthFactor * D;
    const double K = FittingSurfaceFactor;
    FittingQuantities q;
    q.corrosionArea = (((CalcPi * D) * length) * K) * n;
    q.jacketArea = (((CalcPi * (D + InsulationAreaFactor * T)) * length) * K) * n;
    q.insulationVolume =
        ((((CalcPi * (D + InsulationVolumeFactor * T)) * length) * (InsulationVolumeFactor * T)) *
         K) *
        n;
    return q;
}

FittingQuantities computeElbow(double D, double T, double n, double parts)
{
    // The elbow is 1/parts of a full ring of bend radius 1.5·D turned through 2π; only the painted
    // area takes the 1.05 factor.
    const double radius = 1.5 * D;
    const double turn = 2 * CalcPi;
    FittingQuantities q;
    // For D = 108 mm and n = 10 as a 90° elbow: π × 0.108 × 0.162 × 1.05 × 2π × 10 / 4 ≈ 0.91 m².
    q.corrosionArea = (((((CalcPi * D) * radius) * FittingSurfaceFactor) * turn) * n) / parts;
    q.jacketArea = ((((CalcPi * (D + InsulationAreaFactor * T)) * radius) * turn) * n) / parts;
    q.insulationVolume = (((((CalcPi * (D + InsulationVolumeFactor * T)) * radius) * turn) *
                           (InsulationVolumeFactor * T)) *
                          n) /
                         parts;
    return q;
}

FittingQuantities computeHead(double D, double T, double n)
{
    // These are the radii of the bare, jacketed and insulated discs, each squared and then scaled
    // by 1.5.
    const double bare = D / 2;
    const double jacket = (D + InsulationAreaFactor * T) / 2;
    const double insulated = (D + InsulationVolumeFactor * T) / 2;
    FittingQuantities q;
    q.corrosionArea = (((bare * bare) * CalcPi) * 1.5) * n;
    q.jacketArea = (((jacket * jacket) * CalcPi) * 1.5) * n;
    q.insulationVolume =
        ((((insulated * insulated) * CalcPi) * (InsulationVolumeFactor * T)) * 1.5) * n;
    return q;
}

FittingQuantities computeFittingQuantities(FittingType type, double outerDiameterMm,
                                           double insulationThicknessMm, int count)
{
    const double D = outerDiameterMm / MillimetresPerMetre;
    const double T = insulationThicknessMm / MillimetresPerMetre;
    // The count becomes a double, so every shape's formula stays in floating point.
    const double n = count;
    switch (type) {
    case FittingType::Valve:
        return computeValveOrFlange(D, T, n, 2.5);
    case FittingType::Flange:
        return computeValveOrFlange(D, T, n, 1.5);
    case FittingType::Elbow90:
        return computeElbow(D, T, n, Elbow90Parts);
    case FittingType::Elbow45:
        return computeElbow(D, T, n, Elbow45Parts);
    case FittingType::Head:
        return computeHead(D, T, n);
    }
    // This is reached only for a value outside the five enumerators, and it returns all-zero
    // quantities.
    return {};
}
