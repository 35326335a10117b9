#pragma once

#include <QFont>
#include <QStringList>

// The one source of fonts for both programs. Whatever family a caller names,
// the preferred family wins where it is installed, then the fallback.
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
    static void applyFont(QFont &font, int pointSize, int weight, const QString &family);
};
