#pragma once

#include "insulcoatpageshape.h"

#include <QWidget>

#include <array>

class InsulcoatResultTable;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class StaleMarker;

// A painting page built from its kinds' descriptions: the chosen kind's
// inputs in (kinds may differ in them), two areas and a volume out, each with a copy button, plus
// 全部复制. The pipe, duct and fittings pages are this page with their own shapes.
class InsulcoatKindPage : public QWidget
{
    Q_OBJECT

public:
    InsulcoatKindPage(const InsulcoatPageShape &shape, QWidget *parent);

    // The kind the page computes now: the one chosen, on a page with a selector.
    QString kindId() const;
    bool hasKind(const QString &kindId) const;
    // Chooses the kind and puts the texts in its fields, in the kind's order,
    // as typed; false, and nothing changed, when the kind is not the page's
    // or a field would not take its text.
    bool showKind(const QString &kindId, const QStringList &inputTexts);

Q_SIGNALS:
    // Another kind was chosen in the selector.
    void kindChosen(const QString &kindId);

private Q_SLOTS:
    void calc();
    void copyData();
    void showChosenKind();

private:
    const KindDescription &chosenKind() const;
    // The kind's fields in its order.
    QList<QLineEdit *> inputsOf(const KindDescription &kind) const;
    // Only the chosen kind's fields and their captions are shown.
    void showChosenInputs();
    // The kind's place in the shape's list, or -1.
    int indexOf(const QString &kindId) const;
    QComboBox *createTypeSelector();
    void createInputs();
    void createResults();
    QPushButton *createButtons();
    QLayout *createLayout(QPushButton *calcButton);
    InsulcoatResultTable resultTable() const;

    InsulcoatPageShape m_shape;
    QComboBox *m_typeSelector = nullptr;
    // Every field of the page's kinds, the first kind's first, each once.
    QList<QLineEdit *> m_inputs;
    QStringList m_inputCaptions; // beside m_inputs
    QGridLayout *m_inputGrid = nullptr;
    std::array<QLineEdit *, 3> m_resultFields{};
    std::array<QPushButton *, 3> m_copyButtons{};
    QPushButton *m_copyAllButton = nullptr;
    QLabel *m_drawing = nullptr;
    StaleMarker *m_staleMarker = nullptr;
};
