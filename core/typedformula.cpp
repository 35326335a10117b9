/*
 * Parses and evaluates a typed formula by recursive descent over tokens from TypedFormulaToken,
 * computing the value and an ASCII spreadsheet form together as each rule returns an Operand.
 * Precedence runs from sum through product, sign, power and postfix down to primary. Each Operand
 * carries its shape so that the rule above can bracket it wherever spreadsheets and Python would
 * read it differently. The first fail records position and message and sets m_failed; after that
 * peek answers End and every loop stops. enter and m_depth bound the recursion through signs,
 * powers and brackets.
 */
#include "typedformula.h"

#include "calcconstants.h"
#include "typedformulatoken.h"

#include <cmath>

namespace {

QString bracketedIf(bool needed, const QString &form)
{
    return needed ? QLatin1Char('(') + form + QLatin1Char(')') : form;
}

} // namespace

TypedFormula::TypedFormula(const QString &text) : m_text(text) {}

TypedFormulaResult TypedFormula::evaluate(const QString &text)
{
    TypedFormula parser(text);
    Operand formula;
    // A text that is blank or holds only comments is reported as empty at its end, because peek
    // skips both before answering.
    if (parser.peek() == Token::End)
        parser.fail(text.size(), QStringLiteral("计算式为空"));
    else
        formula = parser.parseSum();
    // Text left after a complete sum, such as the ")" in "2)", is reported at that point.
    if (!parser.m_failed && parser.peek() != Token::End)
        parser.failUnexpected(false);

    TypedFormulaResult result;
    if (parser.m_failed) {
        result.errorPosition = parser.m_errorPosition;
        result.error = parser.m_error;
        return result;
    }
    // value and spreadsheet are set only on success; a failed result carries just the position and
    // the message.
    result.ok = true;
    result.value = formula.value;
    result.spreadsheet = formula.form;
    return result;
}

TypedFormula::Operand TypedFormula::parseSum()
{
    Operand sum = parseProduct();
    while (!m_failed) {
        const Token token = peek();
        if (token != Token::Plus && token != Token::Minus)
            break;
        // The operator's position is where an overflow is reported; m_pos moves past it before the
        // right operand is read.
        const int op = m_pos++;
        const Operand right = parseProduct();
        if (m_failed)
            break;
        const bool add = token == Token::Plus;
        sum.value = add ? sum.value + right.value : sum.value - right.value;
        if (!checkFinite(sum.value, op))
            break;
        // 3-(-2), not 3--2: a sign right after an operator is bracketed so
        // that no reader has to guess how it binds.
        sum.form += QLatin1Char(add ? '+' : '-');
        sum.form += bracketedIf(right.shape == Shape::Negative, right.form);
        sum.shape = Shape::Sum;
        sum.endsInExponent = false;
    }
    return sum;
}

TypedFormula::Operand TypedFormula::parseProduct()
{
    Operand product = parseSigned();
    // Whether the last operator was a written ÷. Each later × or implied product resets it, so
    // only a factor directly after a divisor is checked.
    bool afterDivisor = false;
    while (!m_failed) {
        const Token token = peek();
        const int op = m_pos;
        Operand right;
        if (token == Token::Times || token == Token::Divide) {
            ++m_pos;
            right = parseSigned();
        } else if (token == Token::Pi || token == Token::Open) {
            // "1÷2π" and "2^3π" are read both ways by people; only a written
            // × says which one is meant.
            if (afterDivisor) {
                fail(op, QStringLiteral("除号后不能省略乘号"));
                break;
            }
            if (product.endsInExponent) {
                fail(op, QStringLiteral("乘方后不能省略乘号"));
                break;
            }
            // Only π or an opening bracket may follow with no sign, as in "2π" or "2(3+4)". The
            // factor is read as a power, so in "2π²" only π is squared.
            right = parsePower();
        } else {
            // A digit or point here means two numbers stand apart, as in "2 3" or "π3", which is
            // reported as a missing operator.
            if (token == Token::Digit || token == Token::Point)
                failUnexpected(false);
            break;
        }
        if (m_failed)
            break;
        const bool divide = token == Token::Divide;
        // Only an exact zero is caught here; a tiny nonzero divisor whose quotient overflows is
        // caught by checkFinite instead.
        if (divide && right.value == 0) {
            fail(op, QStringLiteral("除数为零"));
            break;
        }
        product.value = divide ? product.value / right.value : product.value * right.value;
        if (!checkFinite(product.value, op))
            break;
        // Implied products get a written "*", so "2π" is written "2*3.1415926".
        product.form += QLatin1Char(divide ? '/' : '*');
        product.form += bracketedIf(right.shape == Shape::Negative, right.form);
        product.shape = Shape::Product;
        // The product takes on whether its last factor ended in ^, so "2×2^3π" is refused just as
        // "2^3π" is.
        product.endsInExponent = right.endsInExponent;
        afterDivisor = divide;
    }
    return product;
}

TypedFormula::Operand TypedFormula::parseSigned()
{
    const Token token = peek();
    if (token != Token::Plus && token != Token::Minus)
        return parsePower();
    // Each nested sign counts toward MaxDepth, so a long run of minus signs fails with a message
    // instead of using up the stack.
    const int sign = m_pos++;
    if (!enter(sign))
        return {};
    Operand operand = parseSigned();
    --m_depth;
    // A plus sign leaves value, form and shape unchanged: "+2" is written "2".
    if (m_failed || token == Token::Plus)
        return operand;
    operand.value = -operand.value;
    // A spreadsheet reads -2^2 as 4, Python as -4: the bracket makes both -4.
    const bool wrap = operand.shape == Shape::Power || operand.shape == Shape::Negative;
    // "-2²" is written "-(2^2)" with value -4, and "--2" is written "-(-2)".
    operand.form = QLatin1Char('-') + bracketedIf(wrap, operand.form);
    operand.shape = Shape::Negative;
    return operand;
}

TypedFormula::Operand TypedFormula::parsePower()
{
    // The exponent is read by parseSigned, which reaches parsePower again, so ^ binds right to
    // left. "2^3^2" is 2^(3^2) = 512 and is written "2^(3^2)".
    Operand base = parsePostfix();
    if (m_failed || peek() != Token::Caret)
        return base;
    const int op = m_pos++;
    if (!enter(op))
        return {};
    const Operand exponent = parseSigned();
    --m_depth;
    if (m_failed)
        return {};
    // The cases where spreadsheets and Python part ways or give no number.
    if (base.value == 0 && exponent.value < 0)
        fail(op, QStringLiteral("除数为零"));
    else if (base.value == 0 && exponent.value == 0)
        fail(op, QStringLiteral("零的零次方无意义"));
    else if (base.value < 0 && std::trunc(exponent.value) != exponent.value)
        fail(op, QStringLiteral("负数不能作非整数次方"));
    if (m_failed)
        return {};
    Operand power;
    power.value = std::pow(base.value, exponent.value);
    if (!checkFinite(power.value, op))
        return {};
    // A spreadsheet reads 2^3^2 as 64 and Python as 512, and they part on a
    // signed base too: only a number or a bracket stands bare beside a ^.
    power.form = bracketedIf(!isPlain(base), base.form) + QLatin1Char('^') +
                 bracketedIf(!isPlain(exponent), exponent.form);
    power.shape = Shape::Power;
    // Marks the result so that parseProduct refuses an implied factor straight after it, as in
    // "2^2π".
    power.endsInExponent = true;
    return power;
}

TypedFormula::Operand TypedFormula::parsePostfix()
{
    Operand operand = parsePrimary();
    while (!m_failed) {
        const Token token = peek();
        if (token != Token::Square && token != Token::Cube)
            break;
        const int mark = m_pos++;
        const bool square = token == Token::Square;
        // pow, not x*x: it is what a spreadsheet's ^ and Python's ** compute.
        operand.value = std::pow(operand.value, square ? 2.0 : 3.0);
        if (!checkFinite(operand.value, mark))
            break;
        operand.form =
            bracketedIf(!isPlain(operand), operand.form) + QLatin1String(square ? "^2" : "^3");
        operand.shape = Shape::Power;
        // Postfix powers leave endsInExponent false, so "2²π" is accepted as 2²×π, unlike "2^2π".
        operand.endsInExponent = false;
    }
    return operand;
}

TypedFormula::Operand TypedFormula::parsePrimary()
{
    switch (peek()) {
    case Token::Digit:
    case Token::Point:
        return parseNumber();
    case Token::Pi: {
        ++m_pos;
        Operand pi;
        pi.value = CalcPi;
        pi.form = QString::fromLatin1(CalcPiText);
        return pi;
    }
    case Token::Open:
        return parseGroup();
    default:
        failUnexpected(true);
        return {};
    }
}

TypedFormula::Operand TypedFormula::parseNumber()
{
    const int start = m_pos;
    // A number must begin with a digit, so ".5" is refused with the position of its point.
    if (tokenAt(m_pos) == Token::Point) {
        fail(m_pos, QStringLiteral("小数点前应为数字"));
        return {};
    }
    QString digits;
    while (tokenAt(m_pos) == Token::Digit)
        digits += TypedFormulaToken::asciiDigit(m_text.at(m_pos++));
    if (tokenAt(m_pos) == Token::Point) {
        const int point = m_pos++;
        if (tokenAt(m_pos) != Token::Digit) {
            fail(point, QStringLiteral("小数点后应为数字"));
            return {};
        }
        digits += QLatin1Char('.');
        while (tokenAt(m_pos) == Token::Digit)
            digits += TypedFormulaToken::asciiDigit(m_text.at(m_pos++));
        // A second point, as in "1.2.3", is reported at that second point.
        if (tokenAt(m_pos) == Token::Point) {
            fail(m_pos, QStringLiteral("多余的小数点"));
            return {};
        }
    }
    // Python refuses "012" as a number.
    while (digits.size() > 1 && digits.at(0) == QLatin1Char('0') &&
           digits.at(1) != QLatin1Char('.'))
        digits.remove(0, 1);
    bool ok = false;
    Operand number;
    number.value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(number.value)) {
        fail(start, QStringLiteral("数字超出范围"));
        return {};
    }
    // The form is the digit text with its leading zeros stripped, so "007.5" is written "7.5",
    // while "0.5" and "0" stay as they are.
    number.form = digits;
    return number;
}

TypedFormula::Operand TypedFormula::parseGroup()
{
    const int open = m_pos++;
    if (!enter(open))
        return {};
    Operand group = parseSum();
    --m_depth;
    if (m_failed)
        return {};
    const Token token = peek();
    // The closing bracket must pass sameShape with the opening one; one that fails is refused at
    // its own position.
    if (token == Token::Close && TypedFormulaToken::sameShape(m_text.at(m_pos), m_text.at(open))) {
        ++m_pos;
    } else if (token == Token::Close) {
        fail(m_pos, QStringLiteral("括号不配对"));
    } else if (token == Token::End) {
        fail(m_text.size(), QStringLiteral("缺少右括号"));
    } else {
        failUnexpected(false);
    }
    if (m_failed)
        return {};
    // Whatever bracket characters were typed, the spreadsheet form uses "(" and ")", and the group
    // then counts as plain beside ^.
    group.form = QLatin1Char('(') + group.form + QLatin1Char(')');
    group.shape = Shape::Group;
    group.endsInExponent = false;
    return group;
}

TypedFormula::Token TypedFormula::peek()
{
    skipBlank();
    // After a failure peek always answers End, which is what ends every parsing loop.
    return m_failed ? Token::End : tokenAt(m_pos);
}

TypedFormula::Token TypedFormula::tokenAt(int position) const
{
    return TypedFormulaToken::at(m_text, position);
}

void TypedFormula::skipBlank()
{
    while (!m_failed && m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c.isSpace()) {
            ++m_pos;
            continue;
        }
        // A character that opens a comment yields its closing character, and the whole comment up
        // to that closer is skipped like blank space.
        const QChar closer = TypedFormulaToken::commentCloser(c);
        if (closer.isNull())
            return;
        const int end = m_text.indexOf(closer, m_pos + 1);
        // An unclosed comment fails at its opening character.
        if (end < 0) {
            fail(m_pos, QStringLiteral("注释没有结束"));
            return;
        }
        m_pos = end + 1;
    }
}

bool TypedFormula::enter(int position)
{
    // Callers decrement m_depth once their nested parse returns, so it counts only the signs,
    // powers and brackets open at this moment.
    if (++m_depth <= MaxDepth)
        return true;
    fail(position, QStringLiteral("括号或符号嵌套过深"));
    return false;
}

bool TypedFormula::isPlain(const Operand &operand)
{
    // Only numbers, π and bracketed groups stand bare beside ^; negatives, powers, products and
    // sums are bracketed.
    return operand.shape == Shape::Atom || operand.shape == Shape::Group;
}

bool TypedFormula::checkFinite(double value, int position)
{
    if (std::isfinite(value))
        return true;
    fail(position, QStringLiteral("计算结果超出范围"));
    return false;
}

void TypedFormula::failUnexpected(bool operandExpected)
{
    const Token token = tokenAt(m_pos);
    if (token == Token::Unknown) {
        const QChar c = m_text.at(m_pos);
        // A surrogate pair is shown as the one character it encodes. A single unprintable unit is
        // shown as its code point padded to four hex digits, for example "U+0007".
        const bool pair = c.isHighSurrogate() && m_pos + 1 < m_text.size() &&
                          m_text.at(m_pos + 1).isLowSurrogate();
        const QString shown =
            pair || c.isPrint()
                ? m_text.mid(m_pos, pair ? 2 : 1)
                : QStringLiteral("U+%1").arg(QString::number(c.unicode(), 16).toUpper(), 4,
                                             QLatin1Char('0'));
        fail(m_pos, QStringLiteral("无法识别的字符“%1”").arg(shown));
    } else if (operandExpected) {
        fail(m_pos, QStringLiteral("此处应为数字"));
    } else if (token == Token::Close) {
        fail(m_pos, QStringLiteral("括号不配对"));
    } else {
        fail(m_pos, QStringLiteral("缺少运算符"));
    }
}

void TypedFormula::fail(int position, const QString &message)
{
    // Only the first error is kept, so the message names where parsing first went wrong even
    // though later steps may call fail again.
    if (m_failed)
        return;
    m_failed = true;
    m_errorPosition = position;
    m_error = message;
}
