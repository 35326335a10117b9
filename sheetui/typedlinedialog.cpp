/*
 * Edits one typed line of the 计算书 (its name, unit and 计算式) and keeps a live preview of the figure.
 * Each user edit first passes through fit(), which strips what cannot be kept, cuts the text to
 * its SheetTypedLine limit and records what it removed in m_fitted. Every text change then runs
 * refresh(), which evaluates the 计算式, shows the figure or an errorText() excerpt, gathers the
 * hints and enables 确定 only while calculation() has results. accept() repeats that test, and
 * setNames() and setLine() fill the completer and the fields after construction.
 */
#include "typedlinedialog.h"

#include "quantityformat.h"
#include "sheet/model/sheettext.h"
#include "sheet/model/sheettypedline.h"
#include "sheetlook.h"
#include "style.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Far beyond every limit: QLineEdit's own cut could leave half a surrogate
// pair, so fit() cuts instead.
constexpr int OverflowRoom = 1 << 16;
// Characters of the 计算式 shown on either side of a fault.
constexpr int ExcerptReach = 16;

// The error colour as a CSS rgb() string for the rich text of errorText(); m_hint shows plain
// text, so it takes the same colour through its palette instead.
QString errorColour()
{
    return QStringLiteral("rgb(%1, %2, %3)")
        .arg(Style::ErrorRed)
        .arg(Style::ErrorGreen)
        .arg(Style::ErrorBlue);
}

} // namespace

TypedLineDialog::TypedLineDialog(QWidget *parent)
    : QDialog(parent), m_name(new QLineEdit(this)), m_unit(new QComboBox(this)),
      m_formula(new QLineEdit(this)), m_result(new QLabel(this)), m_hint(new QLabel(this))
{
    setWindowTitle(QStringLiteral("新增行"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_name->setObjectName(QStringLiteral("typedLineName"));
    // The field itself takes up to OverflowRoom characters; the real per-field limit is applied by
    // fit() on each user edit.
    m_name->setMaxLength(OverflowRoom);
    m_name->setPlaceholderText(QStringLiteral("如 C30 混凝土垫层"));
    m_name->setAccessibleName(QStringLiteral("项目"));

    m_unit->setObjectName(QStringLiteral("typedLineUnit"));
    m_unit->setEditable(true);
    // With NoInsert, pressing Enter in the editable combo does not add the typed unit to the list,
    // so the list keeps only SheetTypedLine::units().
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    m_unit->addItems(SheetTypedLine::units());
    // Index -1 leaves the unit empty instead of preselecting the first unit of the list.
    m_unit->setCurrentIndex(-1);
    m_unit->lineEdit()->setMaxLength(OverflowRoom);
    m_unit->lineEdit()->setPlaceholderText(QStringLiteral("可不填"));
    m_unit->setAccessibleName(QStringLiteral("单位"));
    // A unit typed in full is meant as typed: "m" must not complete to "m²".
    m_unit->setCompleter(nullptr);

    m_formula->setObjectName(QStringLiteral("typedLineFormula"));
    m_formula->setMaxLength(OverflowRoom);
    m_formula->setPlaceholderText(QStringLiteral("如 3.6×2.4×0.12【垫层】"));
    m_formula->setToolTip(QStringLiteral("可用 + − × ÷ ^ ² ³、各种括号和 π（取 3.1415926）；\n"
                                         "【】或引号中的文字是注释；结果为负数即为扣减。"));
    m_formula->setAccessibleName(QStringLiteral("计算式"));
    // Wide enough for about 48 zeros in the font the field has at this point.
    m_formula->setMinimumWidth(m_formula->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);

    m_result->setObjectName(QStringLiteral("typedLineResult"));
    // Rich text, so errorText() can colour and underline the faulty character; for the same reason
    // the success text is HTML-escaped in refresh().
    m_result->setTextFormat(Qt::RichText);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont figure = m_result->font();
    figure.setPixelSize(Style::TextPixelSize);
    m_result->setFont(figure);

    m_hint->setObjectName(QStringLiteral("typedLineHint"));
    // Plain text, so nothing in a hint is read as markup.
    m_hint->setTextFormat(Qt::PlainText);
    QPalette palette = m_hint->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(Style::ErrorRed, Style::ErrorGreen, Style::ErrorBlue));
    m_hint->setPalette(palette);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目："), m_name);
    form->addRow(QStringLiteral("单位："), m_unit);
    form->addRow(QStringLiteral("计算式："), m_formula);
    form->addRow(QString(), m_result);
    form->addRow(QString(), m_hint);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that refresh() can enable and disable 确定 as the fields change.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("确定"));
    m_ok->setObjectName(QStringLiteral("typedLineOk"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TypedLineDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TypedLineDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // textEdited fires only for user edits and not for setText(), so fit()'s own setText() does
    // not call fit() again; textChanged, connected below, fires for both and drives refresh().
    connect(m_name, &QLineEdit::textEdited, this,
            [this]() { fit(m_name, SheetTypedLine::NameLimit, QStringLiteral("项目名称")); });
    connect(m_unit->lineEdit(), &QLineEdit::textEdited, this, [this]() {
        fit(m_unit->lineEdit(), SheetTypedLine::UnitLimit, QStringLiteral("单位"));
    });
    connect(m_formula, &QLineEdit::textEdited, this,
            [this]() { fit(m_formula, SheetTypedLine::FormulaLimit, QStringLiteral("计算式")); });
    connect(m_name, &QLineEdit::textChanged, this, &TypedLineDialog::refresh);
    connect(m_unit, &QComboBox::currentTextChanged, this, &TypedLineDialog::refresh);
    connect(m_formula, &QLineEdit::textChanged, this, &TypedLineDialog::refresh);
    // Once every field is there: the unit's own line edit would keep the
    // application's font otherwise.
    SheetLook::apply(this);
    // Sets the result, the hints and the button state for the empty fields before the dialog is
    // first shown.
    refresh();
}

void TypedLineDialog::setNames(const QStringList &names, const QHash<QString, QString> &units)
{
    // Blank names are dropped and the rest are trimmed and deduplicated, so each name is offered
    // once; names that differ only by case are both kept.
    QStringList offered;
    for (const QString &name : names) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            offered << trimmed;
    }
    offered.removeDuplicates();
    // Parented to m_name, so the completer lives as long as the field does.
    auto *completer = new QCompleter(offered, m_name);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // "垫层" finds "C30 混凝土垫层": a name is recalled by any piece of it.
    completer->setFilterMode(Qt::MatchContains);
    // units is captured by value, so the caller's hash need not outlive this call; the lookup uses
    // the completion text exactly, and a name without an entry leaves the unit as it is.
    connect(completer, QOverload<const QString &>::of(&QCompleter::activated), this,
            [this, units](const QString &name) {
                const auto unit = units.constFind(name);
                if (unit != units.constEnd())
                    m_unit->setCurrentText(*unit);
            });
    // The old completer is deleted only after the new one is installed, so the field never holds a
    // deleted completer.
    QCompleter *old = m_name->completer();
    m_name->setCompleter(completer);
    delete old;
}

void TypedLineDialog::setLine(const QString &name, const QString &unit, const QString &formula)
{
    setWindowTitle(QStringLiteral("修改行"));
    // setText() fires textChanged but not textEdited, so the kept texts reach refresh() without
    // passing through fit().
    m_name->setText(name);
    m_unit->setCurrentText(unit);
    m_formula->setText(formula);
    // Clears any hint left by earlier typing, so the dialog opens on the kept line with no removal
    // message.
    m_fitted.clear();
    refresh();
}

Calculation TypedLineDialog::calculation() const
{
    return SheetTypedLine::calculation(m_name->text(), m_unit->currentText(), m_formula->text());
}

void TypedLineDialog::accept()
{
    // Enter in a field reaches here too, whatever the button's state.
    if (calculation().results.empty())
        return;
    QDialog::accept();
}

void TypedLineDialog::refresh()
{
    const QString formula = m_formula->text();
    const QString unit = m_unit->currentText().trimmed();
    // A 计算式 of only spaces counts as not typed: no result line is shown and an empty name draws no
    // hint.
    const bool formulaTyped = !formula.trimmed().isEmpty();
    QString result;
    if (formulaTyped) {
        const TypedFormulaResult reading = SheetTypedLine::evaluate(formula);
        if (reading.ok) {
            const QString figure = formatQuantity(reading.value);
            result = QStringLiteral("= ") + figure;
            if (!unit.isEmpty())
                result += QLatin1Char(' ') + unit;
            // As shown: a figure that rounds to 0.00 takes nothing off.
            if (figure.startsWith(QLatin1Char('-')))
                result += QStringLiteral("（扣减）");
            // Escaped once the text is assembled, because the unit is user text and m_result
            // renders rich text.
            result = result.toHtmlEscaped();
        } else {
            // errorText() escapes its own parts, so its markup is kept as it is.
            result = errorText(formula, reading.errorPosition, reading.error);
        }
    }
    m_result->setText(result);

    QStringList hints;
    // m_fitted comes first, so what the last edit removed leads the hint line.
    if (!m_fitted.isEmpty())
        hints << m_fitted;
    // An empty name is worth a word only once there is a figure to keep.
    if (formulaTyped || !m_name->text().isEmpty())
        hints << SheetTypedLine::nameRefusal(m_name->text());
    hints << SheetTypedLine::unitRefusal(unit);
    // An empty answer from a refusal check means no objection; removing those keeps join() from
    // leaving stray spaces and lets an empty list hide the label.
    hints.removeAll(QString());
    m_hint->setText(hints.join(QLatin1Char(' ')));
    m_hint->setVisible(!hints.isEmpty());

    // Enabled in exactly the case in which accept() closes the dialog, since both test
    // calculation().results.
    m_ok->setEnabled(!calculation().results.empty());
}

// What was typed or pasted, without what the 计算书 cannot keep and cut to the
// field's limit, never mid-character; the hint says what was taken out.
void TypedLineDialog::fit(QLineEdit *field, int limit, const QString &what)
{
    // Cleared first, so an edit that removes nothing also drops the message of the previous edit.
    m_fitted.clear();
    // The cursor is passed in so that SheetText::fit can say where it lands once characters before
    // it are removed.
    const SheetText::Fitted fitted = SheetText::fit(field->text(), field->cursorPosition(), limit);
    if (fitted.refused == 0 && fitted.dropped == 0) {
        // Nothing removed, but refresh() still runs so that the hint of the previous edit
        // disappears.
        refresh();
        return;
    }
    QStringList said;
    if (fitted.refused > 0)
        said << QStringLiteral("%1不能含控制字符，已去掉 %2 个。").arg(what).arg(fitted.refused);
    if (fitted.dropped > 0)
        said << QStringLiteral("%1最多 %2 个字符，超出的 %3 个字符已截去。")
                    .arg(what)
                    .arg(limit)
                    .arg(fitted.dropped);
    m_fitted = said.join(QLatin1Char(' '));
    // setText() puts the cursor at the end, so fitted.cursor is restored on the next line to keep
    // typing in place.
    field->setText(fitted.text);
    field->setCursorPosition(fitted.cursor);
    refresh();
}

// The message with the place it names, then the 计算式 around that place with
// the faulty character marked, as a person counts characters (from 1).
QString TypedLineDialog::errorText(const QString &formula, int position, const QString &error) const
{
    // Clamped, so a position past the end or below zero still gives an excerpt; position equal to
    // the length means the fault lies at the end.
    position = qBound(0, position, int(formula.size()));
    const bool atEnd = position >= formula.size();
    const QString where =
        atEnd ? QStringLiteral("计算式末尾")
              : QStringLiteral("第 %1 个字符").arg(formula.left(position).toUcs4().size() + 1);
    // The number of UTF-16 units the faulty character spans: 2 for a complete surrogate pair so it
    // is marked whole, 1 otherwise, and 0 at the end, where an underscore marks the place.
    const int units =
        atEnd ? 0
              : (formula.at(position).isHighSurrogate() && position + 1 < formula.size() ? 2 : 1);
    // With the fault at 40 in a 100-unit 计算式 and one unit: from is 24 and to is 57, so before
    // covers 24 to 39, after covers 41 to 56, and both ellipses show.
    const int from = qMax(0, position - ExcerptReach);
    const int to = qMin(int(formula.size()), position + units + ExcerptReach);
    const QString before = formula.mid(from, position - from);
    const QString marked = atEnd ? QStringLiteral("_") : formula.mid(position, units);
    const QString after = formula.mid(position + units, to - position - units);
    const QString colour = errorColour();
    // %1 appears in both spans and is filled in each of them; every piece of 计算式 and message text
    // is escaped, since the label renders rich text.
    return QStringLiteral("<span style=\"color:%1\">%2：%3</span><br>%4%5"
                          "<span style=\"color:%1; font-weight:bold; text-decoration:underline\">"
                          "%6</span>%7%8")
        .arg(colour, where.toHtmlEscaped(), error.toHtmlEscaped(),
             from > 0 ? QStringLiteral("…") : QString(), before.toHtmlEscaped(),
             marked.toHtmlEscaped(), after.toHtmlEscaped(),
             to < formula.size() ? QStringLiteral("…") : QString());
}
