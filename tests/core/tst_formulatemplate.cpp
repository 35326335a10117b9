/*
 * Checks FormulaTemplate::render in its three modes, with symbols bound to values by position. The
 * symbolic form drops the middle dot that marks an implicit product. The substituted form puts
 * each value in place of its symbol, π as 3.1415926 and the dot as ×. The spreadsheet form also
 * writes * for ×, ^ for superscript powers and round brackets for square ones.
 */
#include "formulatemplate.h"

#include <QtTest>

class TestFormulaTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void render_data();
    void render();
};

void TestFormulaTemplate::render_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("symbols");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("symbolic");
    QTest::addColumn<QString>("substituted");
    QTest::addColumn<QString>("spreadsheet");

    // δ needs fromUtf8 because it is not ASCII.
    const QStringList pipe{"D", QString::fromUtf8("δ"), "L"};
    QTest::newRow("implicit product")
        << QString::fromUtf8("π×(D+1.033·δ)×1.033·δ×L") << pipe
        << QStringList{"0.219", "0.05", "100"} << QString::fromUtf8("π×(D+1.033δ)×1.033δ×L")
        << QString::fromUtf8("3.1415926×(0.219+1.033×0.05)×1.033×0.05×100")
        << "3.1415926*(0.219+1.033*0.05)*1.033*0.05*100";
    // H1 must not be read as H followed by 1.
    QTest::newRow("longest symbol")
        << QString::fromUtf8("N×(H+H1)") << QStringList{"N", "H", "H1"}
        << QStringList{"2", "10", "0.5"} << QString::fromUtf8("N×(H+H1)")
        << QString::fromUtf8("2×(10+0.5)") << "2*(10+0.5)";
    // ² becomes ^2 and [ ] become ( ) only in the spreadsheet form; the substituted form keeps
    // them as written.
    QTest::newRow("powers and brackets")
        << QString::fromUtf8("N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]") << QStringList{"N", "H", "H1", "D"}
        << QStringList{"2", "8", "0.3", "1"} << QString::fromUtf8("N×π×[D²/4×H+H1/6×(3×D²/4+H1²)]")
        << QString::fromUtf8("2×3.1415926×[1²/4×8+0.3/6×(3×1²/4+0.3²)]")
        << "2*3.1415926*(1^2/4*8+0.3/6*(3*1^2/4+0.3^2))";
    // "2·π" shows that a dot before π is also an implicit product: symbolic "2π", substituted
    // "2×3.1415926".
    QTest::newRow("two pi") << QString::fromUtf8("1.5·D×2·π×N/4") << QStringList{"D", "N"}
                            << QStringList{"0.108", "10"} << QString::fromUtf8("1.5D×2π×N/4")
                            << QString::fromUtf8("1.5×0.108×2×3.1415926×10/4")
                            << "1.5*0.108*2*3.1415926*10/4";
    // ³ follows the same rule as ², giving ^3.
    QTest::newRow("cube") << QString::fromUtf8("a³-b") << QStringList{"a", "b"}
                          << QStringList{"2", "1"} << QString::fromUtf8("a³-b")
                          << QString::fromUtf8("2³-1") << "2^3-1";
}

void TestFormulaTemplate::render()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, symbols);
    QFETCH(QStringList, values);
    // One template renders the same formula in all three modes, and QTEST compares each result
    // with its named column.
    const FormulaTemplate tmpl(symbols, values);
    QTEST(tmpl.render(formula, FormulaTemplate::Symbolic), "symbolic");
    QTEST(tmpl.render(formula, FormulaTemplate::Substituted), "substituted");
    QTEST(tmpl.render(formula, FormulaTemplate::Spreadsheet), "spreadsheet");
}

// No widgets are involved, so no QApplication is needed.
QTEST_GUILESS_MAIN(TestFormulaTemplate)
#include "tst_formulatemplate.moc"
