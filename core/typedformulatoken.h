#pragma once

#include <QChar>
#include <QString>

// How the characters of a typed 计算式 read: each stands for a token, its
// full-width form for the same one, and comments are skipped whole.
class TypedFormulaToken
{
public:
    enum class Kind
    {
        End,
        Digit,
        Point,
        Plus,
        Minus,
        Times,
        Divide,
        Caret,
        Square,
        Cube,
        Pi,
        Open,
        Close,
        Unknown,
    };

    // The token the character at position starts; End past the text.
    static Kind at(const QString &text, int position);
    static QChar asciiDigit(QChar c);
    // The mark that ends a comment opened by c, or a null QChar.
    static QChar commentCloser(QChar c);
    // A full-width bracket closes an ASCII one of its shape: an estimator's
    // input method switches width halfway through a line more often than not.
    static bool sameShape(QChar open, QChar close);

private:
    static int bracketShape(QChar c);
};
