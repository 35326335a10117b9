#pragma once

#include <QFont>
#include <QStringList>

// The one source of fonts for both programs. A font gets the family its
// caller names if that family is installed, else the preferred family if
// installed, else the fallback if installed, else keeps the family it had
// (Qt's font matching then substitutes). The installed families are read
// once, on the first request.
class FontHelper
{
public:
    using FamilySource = QStringList (*)();

    FontHelper() = delete;

    static QFont createFont(int pointSize, int weight, const QString &family);
    static QFont adjustFont(const QFont &source);

    // Test seam: replaces the font database query and forgets the cached list,
    // so the next font request asks the new source once.
    static void setFamilySource(FamilySource source);

private:
    // Sets the point size (a non-positive size leaves the size as it was),
    // the weight (-1 keeps the font's own) and the family as above.
    static void applyFont(QFont &font, int pointSize, int weight, const QString &family);
};
