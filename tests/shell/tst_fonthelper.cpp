/*
 * Tests how FontHelper picks a font family from the installed families and how adjustFont carries
 * a font's size and style over to that family. Each test sets fakeFamilies as the family source,
 * so the installed list is whatever s_installed holds and every read is counted in s_queries;
 * cleanup puts the source back to null after each test. The tests rely on a newly set source being
 * read afresh, since each data row expects a choice from its own list.
 */
#include "fonthelper.h"
#include "style.h"

#include <QtTest>

namespace {
// Number of times the family source has been read.
int s_queries = 0;
// The families the fake source reports as installed.
QStringList s_installed;

QStringList fakeFamilies()
{
    ++s_queries;
    return s_installed;
}
} // namespace

class TestFontHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void familyChoice_data();
    void familyChoice();
    void familyListIsReadOnce();
    void adjustFontKeepsPixelSizeAndWeight();
    void adjustFontKeepsPointSize();
};

void TestFontHelper::cleanup()
{
    FontHelper::setFamilySource(nullptr);
}

void TestFontHelper::familyChoice_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("expected");
    const QStringList both{"DejaVu Sans", "SimSun", "Microsoft YaHei"};
    const QStringList fallbackOnly{"DejaVu Sans", "SimSun"};
    const QStringList neither{"DejaVu Sans"};
    // With the preferred family installed it is used; with only the fallback, the fallback; with
    // neither, the preferred name is kept as asked.
    QTest::newRow("preferred installed") << both << PreferredFontFamily << "Microsoft YaHei";
    QTest::newRow("only fallback") << fallbackOnly << PreferredFontFamily << "SimSun";
    QTest::newRow("neither") << neither << PreferredFontFamily << "Microsoft YaHei";
    // A family other than the preferred one is used when installed and replaced by the fallback
    // when missing.
    QTest::newRow("other family installed") << both << "DejaVu Sans"
                                            << "DejaVu Sans";
    QTest::newRow("other family missing") << fallbackOnly << "Courier"
                                          << "SimSun";
    // Names are compared case-sensitively: a lower-case spelling of the preferred family does not
    // count as installed.
    QTest::newRow("case matters") << QStringList{"microsoft yahei", "SimSun"} << PreferredFontFamily
                                  << "SimSun";
}

void TestFontHelper::familyChoice()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, requested);
    QFETCH(QString, expected);
    s_installed = installed;
    FontHelper::setFamilySource(&fakeFamilies);
    // 9 becomes the point size; with -1 the weight comes out normal, and the font is not italic.
    const QFont font = FontHelper::createFont(9, -1, requested);
    QCOMPARE(font.family(), expected);
    QCOMPARE(font.pointSize(), 9);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QVERIFY(!font.italic());
}

void TestFontHelper::familyListIsReadOnce()
{
    s_installed = QStringList{QStringLiteral("SimSun")};
    s_queries = 0;
    FontHelper::setFamilySource(&fakeFamilies);
    FontHelper::createFont(9, -1, PreferredFontFamily);
    s_installed = QStringList{QStringLiteral("Microsoft YaHei")};
    const QFont later = FontHelper::createFont(9, -1, PreferredFontFamily);
    FontHelper::adjustFont(later);
    // One read covers both createFont calls and the adjustFont call.
    QCOMPARE(s_queries, 1);
    // Fonts installed after the first request are not seen.
    QCOMPARE(later.family(), QStringLiteral("SimSun"));
}

void TestFontHelper::adjustFontKeepsPixelSizeAndWeight()
{
    s_installed = QStringList{QStringLiteral("SimSun")};
    FontHelper::setFamilySource(&fakeFamilies);
    QFont source(QStringLiteral("DejaVu Sans"));
    source.setPixelSize(13);
    source.setWeight(QFont::Bold);
    source.setUnderline(true);
    // adjustFont swaps the family only: pixel size, weight and underline survive, and with only
    // the fallback installed the family becomes the fallback.
    const QFont adjusted = FontHelper::adjustFont(source);
    QCOMPARE(adjusted.pixelSize(), 13);
    QCOMPARE(adjusted.weight(), int(QFont::Bold));
    QCOMPARE(adjusted.family(), QStringLiteral("SimSun"));
    QVERIFY(adjusted.underline());
}

void TestFontHelper::adjustFontKeepsPointSize()
{
    s_installed = QStringList{QStringLiteral("Microsoft YaHei")};
    FontHelper::setFamilySource(&fakeFamilies);
    QFont source(QStringLiteral("DejaVu Sans"), 11);
    // A font sized in points keeps its point size while its family becomes the installed preferred
    // one.
    const QFont adjusted = FontHelper::adjustFont(source);
    QCOMPARE(adjusted.pointSize(), 11);
    QCOMPARE(adjusted.family(), QStringLiteral("Microsoft YaHei"));
}

QTEST_MAIN(TestFontHelper)
#include "tst_fonthelper.moc"
