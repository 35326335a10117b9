/*
 * Renders a template by scanning it left to right. At each position matchSymbol picks the longest
 * input symbol that starts there, and render replaces it with the symbol itself or with its paired
 * value text. Any other character is mapped according to the form being rendered. Symbols and
 * values are kept as given and paired only by index, so the template is never parsed into a tree.
 */
#include "formulatemplate.h"

#include "calcconstants.h"

FormulaTemplate::FormulaTemplate(const QStringList &symbols, const QStringList &values)
    : m_symbols(symbols), m_values(values)
{
}

QString FormulaTemplate::render(const QString &formula, Form form) const
{
    const bool spreadsheet = form == Spreadsheet;
    QString out;
    out.reserve(formula.size() * 4);
    for (int i = 0; i < formula.size();) {
        const int symbol = matchSymbol(formula, i);
        if (symbol >= 0) {
            // QStringList::value gives an empty string when values has fewer entries than symbols,
            // so a missing value leaves a gap in the text instead of reading past the list.
            out += form == Symbolic ? m_symbols[symbol] : m_values.value(symbol);
            // Skips the whole matched symbol, for example two characters for "H1", so its trailing
            // digit is never copied as a literal.
            i += m_symbols[symbol].size();
            continue;
        }
        const QChar c = formula[i++];
        switch (c.unicode()) {
        case 0x00D7: // ×
            out += spreadsheet ? QStringLiteral("*") : QString(c);
            break;
        case 0x00B7: // ·
            // Symbolic form writes nothing here; the other forms need an explicit operator because
            // a number now sits beside another number.
            if (form != Symbolic)
                out += spreadsheet ? QStringLiteral("*") : QStringLiteral("×");
            break;
        case 0x00B2: // ²
            out += spreadsheet ? QStringLiteral("^2") : QString(c);
            break;
        case 0x00B3: // ³
            out += spreadsheet ? QStringLiteral("^3") : QString(c);
            break;
        case 0x03C0: // π
            out += form == Symbolic ? QString(c) : QString::fromLatin1(CalcPiText);
            break;
        case '[':
            out += spreadsheet ? QStringLiteral("(") : QString(c);
            break;
        case ']':
            out += spreadsheet ? QStringLiteral(")") : QString(c);
            break;
        default:
            out += c;
        }
    }
    return out;
}

int FormulaTemplate::matchSymbol(const QString &formula, int at) const
{
    int best = -1;
    for (int k = 0; k < m_symbols.size(); ++k) {
        const QString &symbol = m_symbols[k];
        // An empty symbol is never matched, since a zero-length match would leave render's index
        // where it is and loop forever. On equal lengths the earlier symbol is kept, because only
        // a strictly longer one replaces best.
        if (symbol.isEmpty() || !formula.midRef(at).startsWith(symbol))
            continue;
        if (best < 0 || symbol.size() > m_symbols[best].size())
            best = k;
    }
    return best;
}
