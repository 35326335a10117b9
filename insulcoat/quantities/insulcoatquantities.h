#pragma once

// Painting and insulation quantities after the measurement code for general
// installation works (GB 50856-2013).

#include "calcconstants.h"

inline constexpr double MillimetresPerMetre = 1000.0;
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

// The fittings, each a piece of pipe whose painting and insulation are
// counted per piece; InsulcoatKinds::fittings() describes them.
enum class FittingType
{
    Valve,
    Flange,
    Elbow90,
    Elbow45,
    Head
};

// Allowance for the fitting's irregular surface on valves and flanges, and on
// the painted surface of elbows.
inline constexpr double FittingSurfaceFactor = 1.05;
// An elbow is a quarter (90°) or an eighth (45°) of a full bend of radius 1.5D.
inline constexpr double Elbow90Parts = 4;
inline constexpr double Elbow45Parts = 8;

struct FittingQuantities
{
    double corrosionArea = 0;    // m², 防腐面积
    double jacketArea = 0;       // m², 保护层面积
    double insulationVolume = 0; // m³, 保温体积
};

// Each result is the product of its written factors taken left to right,
// each factor evaluated first, then divided by the elbow's parts.
FittingQuantities computeFittingQuantities(FittingType type, double outerDiameterMm,
                                           double insulationThicknessMm, int count);

// The shapes the fittings are made of, for a kind that is built of them (a
// vessel's heads, say). D and T in metres, n pieces; each result is its
// written factors taken left to right, as computeFittingQuantities does.
// A valve (length factor 2.5) or a flange (1.5): a piece of pipe of that many
// diameters' length.
FittingQuantities computeValveOrFlange(double D, double T, double n, double lengthFactor);
// An elbow: 1/parts of a full bend of radius 1.5·D.
FittingQuantities computeElbow(double D, double T, double n, double parts);
// A head: a disc of 1.5 × the area of a circle of diameter D.
FittingQuantities computeHead(double D, double T, double n);
