#pragma once

#include "typedformulatoken.h"

#include <QString>

struct TypedFormulaResult
{
    bool ok = false;
    double value = 0;       // when ok
    int errorPosition = -1; // when !ok: index of the offending character, text.size() at the end
    QString error;          // when !ok: a short message for the estimator
    QString spreadsheet;    // when ok: the cell formula without its '=', plain ASCII
};

// A 计算式 as an estimator types it, "3.14×0.6²×0.8【桩头】×12", read by a
// parser of its own: nothing in the text can do more than arithmetic.
//
// Numbers take digits on both sides of their point ("0.5", not ".5" or "5.");
// full-width digits, points, operators and brackets count as their ASCII
// forms, and a full-width bracket closes an ASCII one of its shape. π is
// CalcPi. A sign binds looser than a power (-2² = -4), ^ is right-associative,
// equal operators go left to right. A factor may stand without × before π or
// an opening bracket (2π, 2(3+4)), except right after a divisor or a ^ power,
// where "1÷2π" and "2^3π" could be read either way. 【…】, "…" and “…” are
// comments. Brackets, signs and powers nest at most MaxDepth deep, so a
// hostile text ends in an error, not in a stack overflow.
//
// The spreadsheet form computes the same double in LibreOffice, Excel and
// Python (with ^ as **): a sign's operand and a power's compound base or
// exponent are bracketed, since those readers disagree on -2^2 and 2^3^2.
class TypedFormula
{
public:
    static constexpr int MaxDepth = 100;

    static TypedFormulaResult evaluate(const QString &text);

private:
    using Token = TypedFormulaToken::Kind;

    // What the spreadsheet form of an operand is at its top, which decides
    // where it needs brackets as an operand of another operator.
    enum class Shape
    {
        Atom,     // a number or π
        Group,    // the estimator's own brackets
        Power,    // ^, ² or ³
        Negative, // a leading minus
        Product,
        Sum,
    };

    struct Operand
    {
        double value = 0;
        QString form;
        Shape shape = Shape::Atom;
        bool endsInExponent = false; // its last factor is the exponent of a ^
    };

    explicit TypedFormula(const QString &text);

    Operand parseSum();
    Operand parseProduct();
    Operand parseSigned();
    Operand parsePower();
    Operand parsePostfix();
    Operand parsePrimary();
    Operand parseNumber();
    Operand parseGroup();

    Token peek();
    Token tokenAt(int position) const;
    void skipBlank();
    bool enter(int position);
    static bool isPlain(const Operand &operand);
    bool checkFinite(double value, int position);
    void failUnexpected(bool operandExpected);
    void fail(int position, const QString &message);

    QString m_text;
    int m_pos = 0;
    int m_depth = 0;
    bool m_failed = false;
    int m_errorPosition = -1;
    QString m_error;
};
