#pragma once

// Painting and insulation quantities after the measurement code for general
// installation works (GB 50856-2013).

inline constexpr double MillimetresPerMetre = 1000.0;
// Seven decimals, as the code's tables use, not the full double π.
inline constexpr double CalcPi = 3.1415926;
inline constexpr double InsulationAreaFactor = 2.1;
inline constexpr double InsulationAreaAllowance = 0.0082;
inline constexpr double InsulationVolumeFactor = 1.033;
// Each insulated side is the bare side plus 2 × 1.033 × δ.
inline constexpr double DuctVolumeIncrement = 0.033;

struct PipeQuantities
{
    double outerSurfaceArea = 0;      // m²
    double insulationSurfaceArea = 0; // m²
    double insulationVolume = 0;      // m³
};

struct DuctQuantities
{
    double areaBeforeInsulation = 0;  // m²
    double insulationSurfaceArea = 0; // m²
    double insulationVolume = 0;      // m³
};

// The evaluation orders are part of the result: an algebraically equal
// expression changes the second decimal for inputs on a rounding boundary.
PipeQuantities computePipeQuantities(double outerDiameterMm, double insulationThicknessMm,
                                     double lengthM);
DuctQuantities computeDuctQuantities(double sideAMm, double sideBMm, double insulationThicknessMm,
                                     double lengthM);
