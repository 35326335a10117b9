#pragma once

#include <QWidget>

class InsulcoatResultTable;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class StaleMarker;

// The fittings page: one of InsulcoatKinds::fittings() chosen from a
// selector, the pipe's outer diameter, the insulation thickness and the count
// in; the painted area, the protective-layer area and the insulation volume
// out. Built and copied like the pipe page.
class InsulcoatFittingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InsulcoatFittingWidget(QWidget *parent);

private Q_SLOTS:
    void calc();
    void copyData();
    void showChosenFitting();

private:
    QComboBox *createTypeSelector();
    QLayout *createLayout(QPushButton *calcButton);
    InsulcoatResultTable resultTable() const;

    QComboBox *m_typeSelector = nullptr;
    QLineEdit *m_diameterEdit = nullptr;
    QLineEdit *m_thicknessEdit = nullptr;
    QLineEdit *m_countEdit = nullptr;
    QLineEdit *m_corrosionAreaEdit = nullptr;
    QLineEdit *m_jacketAreaEdit = nullptr;
    QLineEdit *m_insulationVolumeEdit = nullptr;
    QPushButton *m_corrosionAreaCopyButton = nullptr;
    QPushButton *m_jacketAreaCopyButton = nullptr;
    QPushButton *m_insulationVolumeCopyButton = nullptr;
    QPushButton *m_copyAllButton = nullptr;
    QLabel *m_drawing = nullptr;
    StaleMarker *m_staleMarker = nullptr;
};
