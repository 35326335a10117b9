#pragma once

#include <QString>

// Texts on their way into the 计算书 and out to its files. A workbook is XML
// 1.0, which has no place for control characters, U+FFFE, U+FFFF or half a
// surrogate pair, and a reader refuses the whole file for one of them; the
// other formats carry them no better. So they are refused where a text is
// typed or stored, and an export replaces any that an older 计算书 still holds.
class SheetText
{
public:
    enum class Lines
    {
        One, // a name
        Many // a remark: its line breaks are kept
    };

    // An editor's text after an edit, fitted by fit().
    struct Fitted
    {
        QString text;
        int cursor = 0;
        int refused = 0; // characters taken out as storable() refuses them
        int dropped = 0; // characters taken out beyond the limit
    };

    SheetText() = delete;

    // Why the text may not be stored, for the user ("含有控制字符 U+000B，不能保存");
    // empty when it may.
    static QString refusal(const QString &text, Lines lines = Lines::One);
    // True when refusal() is empty; else *why (if given) says why.
    static bool storable(const QString &text, QString *why, Lines lines = Lines::One);
    // For an export: each character no file format can carry (a control
    // character other than tab and line breaks, U+FFFE, U+FFFF, half a
    // surrogate pair) becomes U+FFFD. The text itself when there is none.
    static QString cleaned(const QString &text);
    // At most length UTF-16 units: one fewer rather than half a surrogate pair.
    static QString cut(const QString &text, int length);
    // An edited text as an editor keeps it: what storable() refuses taken out,
    // then what overflows limit taken out just before the cursor (where a paste
    // or a typed character ends), never half a surrogate pair.
    static Fitted fit(const QString &text, int cursor, int limit, Lines lines = Lines::One);
};
