/*
 * Writes calculation results into three fixed result rows and copies one row or all three to the
 * system clipboard, depending on which button sent the press. It also lays the rows out in a grid.
 * The caller supplies the rows and the copy-all button; createGrid only places, captions and names
 * them.
 */
#include "insulcoatresulttable.h"

#include "calculation.h"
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
    : m_rows(rows), m_copyAllButton(copyAllButton)
{
}

void InsulcoatResultTable::showCalculation(const Calculation &calculation)
{
    // The loop is bounded by both sizes: extra results are dropped, and rows with no result keep
    // their old text.
    for (size_t i = 0; i < m_rows.size() && i < calculation.results.size(); ++i)
        showResultLine(m_rows[i].field, calculation.results[i]);
}

void InsulcoatResultTable::clearToolTips()
{
    for (const Row &row : m_rows)
        clearResultToolTip(row.field);
}

QList<QLineEdit *> InsulcoatResultTable::fields() const
{
    return {m_rows[0].field, m_rows[1].field, m_rows[2].field};
}

std::optional<QString> InsulcoatResultTable::copiedText(const QObject *sender) const
{
    if (!sender)
        return std::nullopt;
    for (const Row &row : m_rows) {
        // Senders are matched by pointer identity, the three row buttons first and then copy-all;
        // any other sender yields nothing.
        if (sender == row.copyButton)
            return row.field->text();
    }
    if (sender == m_copyAllButton) {
        return QString(m_rows[0].field->text() + QLatin1Char('\t') + m_rows[1].field->text() +
                       QLatin1Char('\t') + m_rows[2].field->text());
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
    // Captions are read by index, so kind.results needs at least three entries.
    for (int i = 0; i < 3; ++i) {
        const Row &row = m_rows[i];
        QLabel *caption = createTextLabel(kind.results[size_t(i)].caption, page);
        grid->addWidget(caption, i, 0);
        grid->addWidget(row.field, i, 1);
        grid->addWidget(row.copyButton, i, 2);
        nameAfterCaption(row.field, caption);
        // Three buttons read "复制": say which result each one copies.
        row.copyButton->setAccessibleDescription(row.field->accessibleName());
    }
    // Copy-all sits in column 3 of the bottom row, to the right of that row's copy button.
    grid->addWidget(m_copyAllButton, 2, 3);
    return grid;
}
