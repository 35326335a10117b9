#include "insulcoatresulttable.h"

#include "calculationfeed.h"
#include "fieldsetup.h"
#include "kinddescription.h"
#include "resultfield.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

InsulcoatResultTable::InsulcoatResultTable(const std::array<Row, 3> &rows,
                                           QPushButton *copyAllButton)
    : rows(rows), copyAllButton(copyAllButton)
{
}

void InsulcoatResultTable::calculate(const KindDescription &kind,
                                     std::initializer_list<const QLineEdit *> inputs) const
{
    QStringList texts;
    for (const QLineEdit *input : inputs)
        texts << input->text();
    const CalcOutcome outcome = ::calculate(kind, texts);
    if (outcome.status != CalcStatus::Done)
        return;
    show(outcome.calculation);
    CalculationFeed::instance()->publish(outcome.calculation);
}

void InsulcoatResultTable::show(const Calculation &calculation) const
{
    for (size_t i = 0; i < rows.size() && i < calculation.results.size(); ++i)
        showResultLine(rows[i].field, calculation.results[i]);
}

QList<QLineEdit *> InsulcoatResultTable::fields() const
{
    return {rows[0].field, rows[1].field, rows[2].field};
}

std::optional<QString> InsulcoatResultTable::copiedText(const QObject *sender) const
{
    if (!sender)
        return std::nullopt;
    for (const Row &row : rows) {
        if (sender == row.copyButton)
            return row.field->text();
    }
    if (sender == copyAllButton) {
        return QString(rows[0].field->text() + QLatin1Char('\t') + rows[1].field->text() +
                       QLatin1Char('\t') + rows[2].field->text());
    }
    return std::nullopt;
}

void InsulcoatResultTable::copyFor(const QObject *sender) const
{
    if (const std::optional<QString> text = copiedText(sender))
        QGuiApplication::clipboard()->setText(*text, QClipboard::Clipboard);
}

QGridLayout *InsulcoatResultTable::createGrid(const KindDescription &kind, QWidget *page) const
{
    auto *grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const Row &row = rows[i];
        QLabel *caption = createTextLabel(kind.results[size_t(i)].caption, page);
        grid->addWidget(caption, i, 0);
        grid->addWidget(row.field, i, 1);
        grid->addWidget(row.copyButton, i, 2);
        nameAfterCaption(row.field, caption);
        // Three buttons read "复制": say which result each one copies.
        row.copyButton->setAccessibleDescription(row.field->accessibleName());
    }
    grid->addWidget(copyAllButton, 2, 3);
    return grid;
}
