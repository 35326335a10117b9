#include "insulcoatkinds.h"

#include "insulcoatquantities.h"

namespace {

InputDescription thickness()
{
    return {QStringLiteral("δ"), QStringLiteral("保温厚度δ(mm):"), InputUnit::Millimetre};
}

ResultDescription area(const char *caption, const char *formula)
{
    return {QString::fromUtf8(caption), QStringLiteral("S"), QStringLiteral("m²"),
            QString::fromUtf8(formula)};
}

ResultDescription volume(const char *formula)
{
    return {QStringLiteral("保温体积(m3):"), QStringLiteral("V"), QStringLiteral("m³"),
            QString::fromUtf8(formula)};
}

template <FittingType Type>
std::optional<std::vector<double>> computeFitting(const std::vector<double> &v)
{
    const FittingQuantities q = computeFittingQuantities(Type, v[0], v[1], int(v[2]));
    return std::vector<double>{q.corrosionArea, q.jacketArea, q.insulationVolume};
}

// The fields most fittings have: the pipe's outer diameter, δ and the count.
std::vector<InputDescription> pipeFittingInputs()
{
    return {{QStringLiteral("D"), QStringLiteral("管道外径D(mm):"), InputUnit::Millimetre},
            thickness(),
            {QStringLiteral("N"), QStringLiteral("数量N(个):"), InputUnit::Count}};
}

// A fitting: its results' formulas, its own formula (given the fields in
// their order, millimetres as typed) and its fields, D, δ and N unless it
// names a function giving others (a second diameter, a length); a field it
// shares with another fitting is the same on the page when captioned alike.
// The table is constant (no constructor runs), so a list of kinds may be
// read from any static initialiser.
struct FittingRow
{
    const char *id;
    const char *title;
    const char *drawing;
    const char *corrosion;
    const char *jacket;
    const char *insulation;
    ComputeFunction compute;
    const char *example;
    std::vector<InputDescription> (*inputs)() = &pipeFittingInputs;
};

// The written factors of each fitting: the 2.5D or 1.5D length of a valve or
// a flange, the 1.5D bend radius and 2π turn of an elbow split in 4 or 8
// parts, and the head's disc of half the diameter.
const FittingRow FittingRows[] = {
    {"valve", "阀门", ":/Resource/Valve", "π×D×2.5·D×1.05×N", "π×(D+2.1·δ)×2.5·D×1.05×N",
     "π×(D+1.033·δ)×2.5·D×1.033·δ×1.05×N", &computeFitting<FittingType::Valve>, "108 50 10"},
    {"flange", "法兰", ":/Resource/Flange", "π×D×1.5·D×1.05×N", "π×(D+2.1·δ)×1.5·D×1.05×N",
     "π×(D+1.033·δ)×1.5·D×1.033·δ×1.05×N", &computeFitting<FittingType::Flange>, "108 50 10"},
    {"elbow-90", "弯头(90°)", ":/Resource/Elbow90", "π×D×1.5·D×1.05×2·π×N/4",
     "π×(D+2.1·δ)×1.5·D×2·π×N/4", "π×(D+1.033·δ)×1.5·D×2·π×1.033·δ×N/4",
     &computeFitting<FittingType::Elbow90>, "108 50 10"},
    {"elbow-45", "弯头(45°)", ":/Resource/Elbow45", "π×D×1.5·D×1.05×2·π×N/8",
     "π×(D+2.1·δ)×1.5·D×2·π×N/8", "π×(D+1.033·δ)×1.5·D×2·π×1.033·δ×N/8",
     &computeFitting<FittingType::Elbow45>, "108 50 10"},
    {"head", "封头", ":/Resource/Head", "(D/2)²×π×1.5×N", "((D+2.1·δ)/2)²×π×1.5×N",
     "((D+1.033·δ)/2)²×π×1.033·δ×1.5×N", &computeFitting<FittingType::Head>, "2000 100 2"},
};

// The fittings share the duct drawing's size, so their page keeps its
// layout whichever fitting is chosen.
constexpr QSize DuctDrawingSize(143, 130);

KindDescription fittingKind(const FittingRow &row)
{
    return {
        QString::fromLatin1(row.id),
        QString::fromUtf8(row.title),
        QString::fromLatin1(row.drawing),
        DuctDrawingSize,
        row.inputs(),
        {area("防腐面积(m2):", row.corrosion), area("保护层面积(m2):", row.jacket),
         volume(row.insulation)},
        row.compute,
        QString(),
        QString::fromLatin1(row.example).split(QLatin1Char(' ')),
        2,
        {QStringLiteral("D"), QStringLiteral("δ")},
    };
}

} // namespace

namespace InsulcoatKinds {

const KindDescription &pipe()
{
    // The pipe's insulation layer carries 0.0082 m for its binding wire and felt.
    static const KindDescription kind{
        QStringLiteral("pipe"),
        QStringLiteral("管道刷油绝热"),
        QStringLiteral(":/Resource/PipeLine"),
        QSize(140, 140),
        {{QStringLiteral("D"), QStringLiteral("管道外径d(mm):"), InputUnit::Millimetre},
         thickness(),
         {QStringLiteral("L"), QStringLiteral("管道长度L(m):"), InputUnit::Metre}},
        {area("管道外表面积(m2):", "π×D×L"), area("保温层表面积(m2):", "π×(D+2.1·δ+0.0082)×L"),
         volume("π×(D+1.033·δ)×1.033·δ×L")},
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            const PipeQuantities q = computePipeQuantities(v[0], v[1], v[2]);
            return std::vector<double>{q.outerSurfaceArea, q.insulationSurfaceArea,
                                       q.insulationVolume};
        },
        QString(),
        QStringList{"219", "50", "100"},
        2,
        {QStringLiteral("D"), QStringLiteral("δ")},
    };
    return kind;
}

const KindDescription &duct()
{
    static const KindDescription kind{
        QStringLiteral("duct"),
        QStringLiteral("暖通刷油绝热"),
        QStringLiteral(":/Resource/Havc"),
        DuctDrawingSize,
        {{QStringLiteral("a"), QStringLiteral("风管边长a(mm):"), InputUnit::Millimetre},
         {QStringLiteral("b"), QStringLiteral("风管边长b(mm):"), InputUnit::Millimetre},
         thickness(),
         {QStringLiteral("L"), QStringLiteral("风管长度L(m):"), InputUnit::Metre}},
        {area("保温前面积(m2):", "2×(a+b)×L"),
         area("保温层表面积(m2):", "[2×(a+b)+8.4·δ+0.0328]×L"),
         volume("[(a+2.066·δ)×(b+2.066·δ)-a×b]×L")},
        [](const std::vector<double> &v) -> std::optional<std::vector<double>> {
            const DuctQuantities q = computeDuctQuantities(v[0], v[1], v[2], v[3]);
            return std::vector<double>{q.areaBeforeInsulation, q.insulationSurfaceArea,
                                       q.insulationVolume};
        },
        QString(),
        QStringList{"1000", "500", "50", "20"},
        2,
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("δ")},
    };
    return kind;
}

const std::vector<const KindDescription *> &fittings()
{
    static const std::vector<KindDescription> kinds = [] {
        std::vector<KindDescription> all;
        for (const FittingRow &row : FittingRows)
            all.push_back(fittingKind(row));
        return all;
    }();
    static const std::vector<const KindDescription *> list = kindList(kinds);
    return list;
}

const std::vector<const KindDescription *> &all()
{
    static const std::vector<const KindDescription *> kinds = [] {
        std::vector<const KindDescription *> list{&pipe(), &duct()};
        for (const KindDescription *fitting : fittings())
            list.push_back(fitting);
        return list;
    }();
    return kinds;
}

} // namespace InsulcoatKinds
