#include "sheet/model/sheetunit.h"

namespace {

struct Spelling
{
    const char16_t *typed; // compared without regard to case
    const char16_t *written;
};

// What estimators type for the units a bill measures in.
constexpr Spelling Spellings[] = {
    {u"m³", u"m³"},  {u"m²", u"m²"},     {u"m", u"m"},     {u"m3", u"m³"},
    {u"m^3", u"m³"}, {u"立方米", u"m³"}, {u"立方", u"m³"}, {u"m2", u"m²"},
    {u"m^2", u"m²"}, {u"平方米", u"m²"}, {u"平方", u"m²"}, {u"米", u"m"},
};

} // namespace

QString SheetUnit::written(const QString &unit)
{
    const QString trimmed = unit.trimmed();
    if (trimmed.size() > 3)
        return trimmed;
    for (const Spelling &spelling : Spellings) {
        if (trimmed.compare(QString::fromUtf16(spelling.typed), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(spelling.written);
    }
    return trimmed;
}
