#include "insulcoatresulttable.h"

#include "fieldsetup.h"
#include "quantityformat.h"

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

void InsulcoatResultTable::show(const std::array<double, 3> &quantities) const
{
    for (int i = 0; i < 3; ++i)
        rows[i].field->setText(formatQuantity(quantities[i]));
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

QGridLayout *InsulcoatResultTable::createGrid(const std::array<QString, 3> &labelTexts,
                                              QWidget *page) const
{
    auto *grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const Row &row = rows[i];
        QLabel *caption = createTextLabel(labelTexts[i], page);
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
