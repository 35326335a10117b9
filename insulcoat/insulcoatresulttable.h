#pragma once

#include <QString>

#include <array>
#include <initializer_list>
#include <optional>

struct Calculation;
struct KindDescription;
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

    // A page's 计算: runs the kind on the inputs' texts in field order; when
    // it gives results, writes them top row first, each with its 计算式, and
    // hands the calculation to the 计算书. An empty field changes nothing.
    void calculate(const KindDescription &kind,
                   std::initializer_list<const QLineEdit *> inputs) const;
    void show(const Calculation &calculation) const;
    QList<QLineEdit *> fields() const;

    // What a press of sender copies: one field as displayed, or all three
    // joined by single tabs so that one paste fills three spreadsheet cells.
    // None for any other sender, or none at all.
    std::optional<QString> copiedText(const QObject *sender) const;
    // Puts that text on the clipboard; does nothing when there is none.
    void copyFor(const QObject *sender) const;

    // Label, field and copy button per row; copy-all ends the last row.
    // The captions are the kind's result captions.
    QGridLayout *createGrid(const KindDescription &kind, QWidget *page) const;

private:
    std::array<Row, 3> rows;
    QPushButton *copyAllButton;
};
