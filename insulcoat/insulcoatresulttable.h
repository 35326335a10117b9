#pragma once

#include <QString>

#include <array>
#include <optional>

class QGridLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

// The three result rows of a page, top to bottom, each a copy button and the
// field it copies, plus the copy-all button: what calc writes into and what
// copyData reads from.
class InsulcoatResultTable
{
public:
    struct Row
    {
        QPushButton *copyButton;
        QLineEdit *field;
    };

    InsulcoatResultTable(const std::array<Row, 3> &rows, QPushButton *copyAllButton);

    // Writes the formatted quantities, top row first.
    void show(const std::array<double, 3> &quantities) const;

    // What a press of sender copies: one field as displayed, or all three
    // joined by single tabs so that one paste fills three spreadsheet cells.
    // None for any other sender, or none at all.
    std::optional<QString> copiedText(const QObject *sender) const;
    // Puts that text on the clipboard; does nothing when there is none.
    void copyFor(const QObject *sender) const;

    // Label, field and copy button per row; copy-all ends the last row.
    QGridLayout *createGrid(const std::array<QString, 3> &labelTexts, QWidget *page) const;

private:
    std::array<Row, 3> rows;
    QPushButton *copyAllButton;
};
