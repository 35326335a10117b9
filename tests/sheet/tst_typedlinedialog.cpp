// The dialog for a typed line: the figure as the 计算式 is typed, the fault
// and its place when it cannot be read, 确定 only for a line that can be
// kept, a kept line to edit, and the names of the project offered.

#include "resultfieldchecks.h"
#include "sheet/model/sheettypedline.h"
#include "typedlinedialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// Holds the dialog's six widgets, looked up by object name so the tests reach them without the
// dialog exposing them; a pointer left null means no child of that name and type was found.
struct Fields
{
    QLineEdit *name = nullptr;
    QComboBox *unit = nullptr;
    QLineEdit *formula = nullptr;
    QLabel *result = nullptr;
    QLabel *hint = nullptr;
    QPushButton *ok = nullptr;
};

// findChild searches all descendants, so each lookup works wherever the widget sits in the layout,
// as long as both object name and class match.
Fields fieldsOf(const TypedLineDialog &dialog)
{
    Fields fields;
    fields.name = dialog.findChild<QLineEdit *>(QStringLiteral("typedLineName"));
    fields.unit = dialog.findChild<QComboBox *>(QStringLiteral("typedLineUnit"));
    fields.formula = dialog.findChild<QLineEdit *>(QStringLiteral("typedLineFormula"));
    fields.result = dialog.findChild<QLabel *>(QStringLiteral("typedLineResult"));
    fields.hint = dialog.findChild<QLabel *>(QStringLiteral("typedLineHint"));
    fields.ok = dialog.findChild<QPushButton *>(QStringLiteral("typedLineOk"));
    return fields;
}

// Every test checks this first, so a renamed or missing widget fails as a clear verification
// instead of a null dereference further on.
bool complete(const Fields &fields)
{
    return fields.name && fields.unit && fields.formula && fields.result && fields.hint &&
           fields.ok;
}

// The result label holds rich text; going through a text document strips the markup and decodes
// entities, so comparisons see only what the user reads, with line breaks as newlines.
QString plain(const QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// What the result marks as the faulty place.
QString marked(const QLabel *label)
{
    // Matches the first span whose style ends in underline and captures its text up to the next
    // tag; the capture is decoded from HTML again so an escaped character compares as itself.
    // Without an underlined span the result is an empty string.
    static const QRegularExpression span(QStringLiteral("underline\">([^<]*)</span>"));
    const QRegularExpressionMatch match = span.match(label->text());
    return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText()
                            : QString();
}

// Fills name, unit and formula in that order; the unit goes into the combo's own line edit, so the
// combo must be editable or lineEdit() would be null.
void typeLine(const Fields &fields, const QString &name, const QString &unit,
              const QString &formula)
{
    enterText(fields.name, name, Entry::Keys);
    enterText(fields.unit->lineEdit(), unit, Entry::Keys);
    enterText(fields.formula, formula, Entry::Keys);
}

} // namespace

class TestTypedLineDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty();
    void validTextShowsTheFigure_data();
    void validTextShowsTheFigure();
    void invalidTextShowsWhere_data();
    void invalidTextShowsWhere();
    void nameIsRequired();
    void editingPrefills();
    void acceptedLineIsTheTypedLine_data();
    void acceptedLineIsTheTypedLine();
    void controlCharactersTakenOut();
    void namesAreOffered_data();
    void namesAreOffered();
    void pickedNameBringsItsUnit();
};

// A new dialog has the title for a new line, empty fields, the eight fixed units, no result, a
// hidden hint, a disabled OK button and no result lines in its calculation.
void TestTypedLineDialog::startsEmpty()
{
    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("新增行"));
    QCOMPARE(fields.name->text(), QString());
    QCOMPARE(fields.unit->currentText(), QString());
    QCOMPARE(fields.formula->text(), QString());
    QStringList units;
    // Reads every item so the check covers the order and count of the units, not just their
    // presence.
    for (int i = 0; i < fields.unit->count(); ++i)
        units << fields.unit->itemText(i);
    QCOMPARE(units, (QStringList{"m", "m²", "m³", "个", "根", "t", "kg", "项"}));
    QCOMPARE(plain(fields.result), QString());
    QVERIFY(fields.hint->isHidden());
    QVERIFY(!fields.ok->isEnabled());
    QCOMPARE(fields.ok->text(), QStringLiteral("确定"));
    QVERIFY(dialog.calculation().results.empty());
}

void TestTypedLineDialog::validTextShowsTheFigure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shown");

    // 3.6 × 2.4 × 0.12 = 1.0368, shown to two decimals as 1.04; the bracketed note adds nothing to
    // the figure.
    QTest::newRow("slab") << "C30 混凝土垫层"
                          << "m³"
                          << "3.6×2.4×0.12【垫层】"
                          << "= 1.04 m³";
    // -1.5 × 2.1 × 2 = -6.3: a negative figure is shown to two decimals with the deduction suffix
    // after the unit.
    QTest::newRow("deduction") << "扣 门洞"
                               << "m²"
                               << "-1.5×2.1×2"
                               << "= -6.30 m²（扣减）";
    // With no unit the figure stands alone after the equals sign.
    QTest::newRow("no unit") << "零星用工"
                             << ""
                             << "12"
                             << "= 12.00";
    // -0.001 rounds to 0.00 and shows neither a minus sign nor the deduction suffix, so the suffix
    // follows the rounded figure, not the raw one.
    QTest::newRow("rounds to zero from below") << "调整"
                                               << "m"
                                               << "-0.001"
                                               << "= 0.00 m";
    // π × 0.6² ÷ 4 × 0.8 × 12 = π × 0.864 ≈ 2.714, shown as 2.71; π, the superscript power and ÷
    // are all read.
    QTest::newRow("pi and powers") << "桩头"
                                   << "m³"
                                   << "π×0.6²÷4×0.8×12"
                                   << "= 2.71 m³";
}

void TestTypedLineDialog::validTextShowsTheFigure()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, formula);
    QFETCH(QString, shown);

    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    typeLine(fields, name, unit, formula);
    // The field must still hold exactly what was typed: valid text is not reformatted.
    QCOMPARE(fields.formula->text(), formula);
    QCOMPARE(plain(fields.result), shown);
    QVERIFY(fields.hint->isHidden());
    // OK is enabled here only because a name was typed as well as a readable formula.
    QVERIFY(fields.ok->isEnabled());
}

void TestTypedLineDialog::invalidTextShowsWhere_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("excerpt");

    // Positions count characters from 1: in 3×4#5 the # is the fourth.
    QTest::newRow("unknown character") << "3×4#5"
                                       << "第 4 个字符：无法识别的字符“#”"
                                       << "#"
                                       << "3×4#5";
    // An unclosed bracket is found at the end, so the message names the end of the formula and the
    // excerpt gains a trailing _ as the marked place.
    QTest::newRow("bracket not closed") << "(1+2"
                                        << "计算式末尾：缺少右括号"
                                        << "_"
                                        << "(1+2_";
    // The fault is placed on the ÷, the second character, not on the zero after it.
    QTest::newRow("division by zero") << "1÷0"
                                      << "第 2 个字符：除数为零"
                                      << "÷"
                                      << "1÷0";
    // The character is one code point but two UTF-16 units; it is counted and marked as one, the
    // third after 1 and +.
    QTest::newRow("character beyond the basic plane")
        << QStringLiteral("1+\U0001D7D9")
        << QStringLiteral("第 3 个字符：无法识别的字符“\U0001D7D9”") << QStringLiteral("\U0001D7D9")
        << QStringLiteral("1+\U0001D7D9");
    // Counting characters gives 【, the wide character, 】, 2 and then # as the fifth; counting
    // UTF-16 units would make the # the sixth.
    QTest::newRow("counted in characters after one beyond the basic plane")
        << QStringLiteral("【\U0001D7D9】2#") << "第 5 个字符：无法识别的字符“#”"
        << "#" << QStringLiteral("【\U0001D7D9】2#");
    // Twenty repeats of 1+ make 40 characters, so the # is the 41st; the excerpt keeps 16
    // characters on each side and marks each cut with an ellipsis.
    const QString before = QStringLiteral("1+").repeated(20);
    const QString after = QStringLiteral("+1").repeated(20);
    QTest::newRow("long text shown around the fault")
        << before + "#" + after << "第 41 个字符：无法识别的字符“#”"
        << "#"
        << "…" + before.right(16) + "#" + after.left(16) + "…";
}

void TestTypedLineDialog::invalidTextShowsWhere()
{
    QFETCH(QString, formula);
    QFETCH(QString, said);
    QFETCH(QString, mark);
    QFETCH(QString, excerpt);

    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    // Shown so that isVisible tells whether Enter or accept() closed the dialog; on a dialog never
    // shown it would be false either way.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    enterText(fields.name, QStringLiteral("垫层"), Entry::Keys);
    // From an input method: a character beyond the basic plane comes as a
    // pair at once.
    enterText(fields.formula, formula, Entry::InputMethod);
    QCOMPARE(fields.formula->text(), formula);
    // The result reads as the message, a newline, then the excerpt holding the faulty place.
    QCOMPARE(plain(fields.result), said + "\n" + excerpt);
    QCOMPARE(marked(fields.result), mark);
    QVERIFY(!fields.ok->isEnabled());
    // Enter in the field keeps the dialog open: nothing can be kept from it.
    QTest::keyClick(fields.formula, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);
    // Nor can anything else that accepts it.
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);
    // No result line comes out of unreadable text, even after the refused accept.
    QVERIFY(dialog.calculation().results.empty());
}

void TestTypedLineDialog::nameIsRequired()
{
    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Only the formula is typed: it evaluates to 2 × 3 = 6.00, but without a name OK stays
    // disabled and the hint asks for one.
    enterText(fields.formula, QStringLiteral("2×3"), Entry::Keys);
    QCOMPARE(plain(fields.result), QStringLiteral("= 6.00"));
    QVERIFY(!fields.ok->isEnabled());
    QVERIFY(fields.hint->isVisible());
    QCOMPARE(fields.hint->text(), QStringLiteral("请填写项目名称"));
    // Return in the formula field is refused too while the name is missing.
    QTest::keyClick(fields.formula, Qt::Key_Return);
    QVERIFY(dialog.isVisible());

    // A name of blanks alone still counts as missing.
    enterText(fields.name, QStringLiteral("  "), Entry::Keys);
    QVERIFY(!fields.ok->isEnabled());
    enterText(fields.name, QStringLiteral("砌体"), Entry::Keys);
    QVERIFY(fields.ok->isEnabled());
    QVERIFY(fields.hint->isHidden());
    // With a name, Return in the formula field accepts and closes the dialog, and the name becomes
    // the calculation's kindTitle.
    QTest::keyClick(fields.formula, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.calculation().kindTitle, QStringLiteral("砌体"));
}

void TestTypedLineDialog::editingPrefills()
{
    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    // setLine fills all three fields, switches to the title for editing and evaluates the formula
    // at once, with no typing.
    dialog.setLine(QStringLiteral("C30 混凝土垫层"), QStringLiteral("m³"),
                   QStringLiteral("3.6×2.4×0.12【垫层】"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("修改行"));
    QCOMPARE(fields.name->text(), QStringLiteral("C30 混凝土垫层"));
    QCOMPARE(fields.unit->currentText(), QStringLiteral("m³"));
    QCOMPARE(fields.formula->text(), QStringLiteral("3.6×2.4×0.12【垫层】"));
    QCOMPARE(plain(fields.result), QStringLiteral("= 1.04 m³"));
    QVERIFY(fields.ok->isEnabled());

    // A unit not in the list is kept as it was.
    dialog.setLine(QStringLiteral("钢丝网"), QStringLiteral("卷"), QStringLiteral("-2"));
    QCOMPARE(fields.unit->currentText(), QStringLiteral("卷"));
    // -2 brings the deduction suffix, and the unit not in the list is carried into both the shown
    // figure and the result line.
    QCOMPARE(plain(fields.result), QStringLiteral("= -2.00 卷（扣减）"));
    QCOMPARE(dialog.calculation().results.front().unit, QStringLiteral("卷"));

    // A line whose text no longer reads is shown with its fault, never kept.
    dialog.setLine(QStringLiteral("钢丝网"), QStringLiteral("卷"), QStringLiteral("2×"));
    // The end-of-formula fault gets the same message, excerpt and _ mark as when typed.
    QCOMPARE(plain(fields.result), QStringLiteral("计算式末尾：此处应为数字\n2×_"));
    QVERIFY(!fields.ok->isEnabled());
}

void TestTypedLineDialog::acceptedLineIsTheTypedLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("formula");

    QTest::newRow("name with a blank") << "C30 混凝土垫层"
                                       << "m³"
                                       << "3.6×2.4×0.12【垫层】";
    QTest::newRow("deduction without a unit") << "扣减"
                                              << ""
                                              << "-(1.2+0.3)×2";
    // Blanks around each field and a quoted note: the dialog must hand these on the way
    // SheetTypedLine::calculation treats the same raw text.
    QTest::newRow("blanks around") << " 栏杆 "
                                   << "m "
                                   << " 2×3\"东侧\" ";
}

void TestTypedLineDialog::acceptedLineIsTheTypedLine()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, formula);

    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeLine(fields, name, unit, formula);
    QVERIFY(fields.ok->isEnabled());
    // Clicking OK is the path under test here, where other tests use Enter.
    QTest::mouseClick(fields.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The expectation is built from the untrimmed typed strings, so the dialog's calculation must
    // match what SheetTypedLine makes of exactly that input, field by field.
    const Calculation expected = SheetTypedLine::calculation(name, unit, formula);
    const Calculation got = dialog.calculation();
    QCOMPARE(got.kindId, expected.kindId);
    QCOMPARE(got.kindTitle, expected.kindTitle);
    QCOMPARE(got.inputSymbols, expected.inputSymbols);
    QCOMPARE(got.inputTexts, expected.inputTexts);
    // Each side must hold exactly one result line before the two fronts are compared.
    QCOMPARE(int(got.results.size()), 1);
    QCOMPARE(int(expected.results.size()), 1);
    const ResultLine &a = got.results.front();
    const ResultLine &b = expected.results.front();
    QCOMPARE(a.caption, b.caption);
    QCOMPARE(a.unit, b.unit);
    QCOMPARE(a.value, b.value);
    QCOMPARE(a.text, b.text);
    QCOMPARE(a.symbolic, b.symbolic);
    QCOMPARE(a.substituted, b.substituted);
    QCOMPARE(a.spreadsheet, b.spreadsheet);
}

void TestTypedLineDialog::controlCharactersTakenOut()
{
    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    enterText(fields.name, QStringLiteral("垫层"), Entry::Keys);
    // As from a spreadsheet's cell.
    enterText(fields.formula, QStringLiteral("1\t+2\x01"), Entry::Paste);
    // The tab and the \x01 are both removed, leaving 1+2, and the hint counts the two characters
    // taken out.
    QCOMPARE(fields.formula->text(), QStringLiteral("1+2"));
    QCOMPARE(plain(fields.result), QStringLiteral("= 3.00"));
    QCOMPARE(fields.hint->text(), QStringLiteral("计算式不能含控制字符，已去掉 2 个。"));
    QVERIFY(fields.ok->isEnabled());
    // Said once: the next edit has nothing taken out.
    enterText(fields.formula, QStringLiteral("0"), Entry::Keys);
    QCOMPARE(fields.hint->text(), QString());
    // The typed 0 lands after the pasted text, so it reads 1+20 and the figure is 21.00; the hint
    // text is emptied.
    QCOMPARE(plain(fields.result), QStringLiteral("= 21.00"));
}

void TestTypedLineDialog::namesAreOffered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offered");

    // Matching is on any part of a name, not only its start.
    QTest::newRow("inside a name") << "垫层"
                                   << "C30 混凝土垫层";
    QTest::newRow("start of a name") << "砖"
                                     << "砖墙";
    // Matching ignores case.
    QTest::newRow("in another case") << "c30"
                                     << "C30 混凝土垫层";
}

void TestTypedLineDialog::namesAreOffered()
{
    QFETCH(QString, typed);
    QFETCH(QString, offered);

    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    // A blank-only name and one differing from 砖墙 only by a trailing blank are passed in; the
    // completions walked below must contain neither an empty entry nor a repeat.
    dialog.setNames({QStringLiteral("C30 混凝土垫层"), QStringLiteral("砖墙"), QStringLiteral(" "),
                     QStringLiteral("砖墙 ")});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCompleter *completer = fields.name->completer();
    QVERIFY(completer);
    enterText(fields.name, typed, Entry::Keys);
    QCOMPARE(completer->completionPrefix(), typed);
    QCOMPARE(completer->currentCompletion(), offered);
    QStringList all;
    // setCurrentRow returns false once the row is past the last completion, which ends the walk
    // over every completion for the prefix.
    for (bool more = completer->setCurrentRow(0); more;
         more = completer->setCurrentRow(completer->currentRow() + 1))
        all << completer->currentCompletion();
    // removeDuplicates returns how many it dropped, so zero means no repeats; on failure the list
    // is printed joined by |.
    QVERIFY2(!all.contains(QString()) && all.removeDuplicates() == 0, qPrintable(all.join('|')));
}

// A name picked from those offered comes with the unit it was kept in.
void TestTypedLineDialog::pickedNameBringsItsUnit()
{
    TypedLineDialog dialog(nullptr);
    const Fields fields = fieldsOf(dialog);
    QVERIFY(complete(fields));
    // The second argument pairs each name with the unit it was kept in.
    dialog.setNames({QStringLiteral("C30 混凝土垫层"), QStringLiteral("砖墙")},
                    {{QStringLiteral("C30 混凝土垫层"), QStringLiteral("m³")},
                     {QStringLiteral("砖墙"), QStringLiteral("m²")}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    enterText(fields.name, QStringLiteral("垫层"), Entry::Keys);
    QWidget *popup = fields.name->completer()->popup();
    // QTRY_VERIFY retries until the completer's popup is shown, so the key clicks reach a visible
    // list.
    QTRY_VERIFY(popup->isVisible());
    // Down selects the first offered row, here the only name holding 垫层, and Return picks it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(fields.name->text(), QStringLiteral("C30 混凝土垫层"));
    QCOMPARE(fields.unit->currentText(), QStringLiteral("m³"));
}

QTEST_MAIN(TestTypedLineDialog)
#include "tst_typedlinedialog.moc"
