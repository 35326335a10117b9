#include "fonthelper.h"

#include "style.h"

#include <QFontDatabase>

namespace {

QStringList installedFamilies()
{
    return QFontDatabase().families(QFontDatabase::Any);
}

// Filled on the first font request and never refreshed: fonts installed while
// the program runs are not seen, which keeps every later request cheap.
bool s_loaded = false;
QStringList s_families;
FontHelper::FamilySource s_source = &installedFamilies;

} // namespace

QFont FontHelper::createFont(int pointSize, int weight, const QString &family)
{
    QFont font(family, pointSize);
    applyFont(font, pointSize, weight, family);
    return font;
}

QFont FontHelper::adjustFont(const QFont &source)
{
    QFont font(source);
    applyFont(font, source.pointSize(), source.weight(), PreferredFontFamily);
    return font;
}

void FontHelper::setFamilySource(FamilySource source)
{
    s_source = source ? source : &installedFamilies;
    s_loaded = false;
    s_families.clear();
}

void FontHelper::applyFont(QFont &font, int pointSize, int weight, const QString &family)
{
    if (!s_loaded) {
        s_families = s_source();
        s_loaded = true;
    }
    // A pixel-sized font reports point size -1; QFont would warn and ignore it.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setWeight(weight == -1 ? font.weight() : weight);

    if (s_families.contains(family))
        font.setFamily(family);
    else if (s_families.contains(PreferredFontFamily))
        font.setFamily(PreferredFontFamily);
    else if (s_families.contains(FallbackFontFamily))
        font.setFamily(FallbackFontFamily);
}
