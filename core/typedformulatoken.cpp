/*
 * Maps each character of a typed 计算式 to the token it starts, reading full-width digits, points,
 * operators and brackets as their ASCII forms. at looks at one character only, with no lookahead.
 * Brackets are grouped by shape so that a full-width closer can end an ASCII opener. asciiDigit
 * and commentCloser give the ASCII digit and the mark that ends a comment.
 */
#include "typedformulatoken.h"

TypedFormulaToken::Kind TypedFormulaToken::at(const QString &text, int position)
{
    if (position >= text.size())
        return Kind::End;
    const char16_t c = text.at(position).unicode();
    // Full-width digits U+FF10..U+FF19 form one run in the same order as '0'..'9', so a single
    // range test covers them.
    if ((c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19))
        return Kind::Digit;
    switch (c) {
    case '.':
    case 0xFF0E:
        return Kind::Point;
    case '+':
    case 0xFF0B:
        return Kind::Plus;
    case '-':
    case 0x2212:
    case 0xFF0D:
        return Kind::Minus;
    case 0x00D7: // ×
    // Latin x and X also read as a times sign, so "2x3" multiplies.
    case 'x':
    case 'X':
    case '*':
    case 0xFF0A:
    case 0x00B7: // ·
        return Kind::Times;
    case 0x00F7: // ÷
    case '/':
    case 0xFF0F:
        return Kind::Divide;
    case '^':
        return Kind::Caret;
    case 0x00B2:
        return Kind::Square;
    case 0x00B3:
        return Kind::Cube;
    case 0x03C0:
        return Kind::Pi;
    case '(':
    case '[':
    case '{':
    case 0xFF08:
    case 0xFF3B:
    case 0xFF5B:
        return Kind::Open;
    case ')':
    case ']':
    case '}':
    case 0xFF09:
    case 0xFF3D:
    case 0xFF5D:
        return Kind::Close;
    default:
        return Kind::Unknown;
    }
}

// Round brackets give 0 and square ones 1; curly ones, ASCII or full-width, fall to the default 2.
int TypedFormulaToken::bracketShape(QChar c)
{
    switch (c.unicode()) {
    case '(':
    case ')':
    case 0xFF08:
    case 0xFF09:
        return 0;
    case '[':
    case ']':
    case 0xFF3B:
    case 0xFF3D:
        return 1;
    default:
        return 2;
    }
}

QChar TypedFormulaToken::commentCloser(QChar c)
{
    switch (c.unicode()) {
    case 0x3010: // 【
        return QChar(0x3011);
    case '"':
        return QLatin1Char('"');
    case 0x201C: // “
        return QChar(0x201D);
    default:
        return QChar();
    }
}

// Expects a Digit character: anything at or above U+FF10 is shifted down, so U+FF13 becomes '3',
// and ASCII digits pass unchanged.
QChar TypedFormulaToken::asciiDigit(QChar c)
{
    return c.unicode() >= 0xFF10 ? QChar(c.unicode() - 0xFF10 + '0') : c;
}

// For example, '(' and U+FF09 both give 0 and match, while '(' and ']' give 0 and 1 and do not.
bool TypedFormulaToken::sameShape(QChar open, QChar close)
{
    return bracketShape(open) == bracketShape(close);
}
