#pragma once

#include "calculationprocedure.h"

#include <QString>

#include <array>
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
class InsulcoatResultTable : public CalculationView
{
public:
    struct Row
    {
        QPushButton *copyButton;
        QLineEdit *field;
    };

    InsulcoatResultTable(const std::array<Row, 3> &rows, QPushButton *copyAllButton);

    // Writes the results top row first, each with its 计算式.
    void showCalculation(const Calculation &calculation) override;
    void clearToolTips() override;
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
    std::array<Row, 3> m_rows;
    QPushButton *m_copyAllButton;
};
