#pragma once

#include <QWidget>

class InsulcoatResultTable;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class StaleMarker;

// The fittings page: a valve, flange, elbow or vessel head chosen from a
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

    QComboBox *typeSelector = nullptr;
    QLineEdit *diameterEdit = nullptr;
    QLineEdit *thicknessEdit = nullptr;
    QLineEdit *countEdit = nullptr;
    QLineEdit *corrosionAreaEdit = nullptr;
    QLineEdit *jacketAreaEdit = nullptr;
    QLineEdit *insulationVolumeEdit = nullptr;
    QPushButton *corrosionAreaCopyButton = nullptr;
    QPushButton *jacketAreaCopyButton = nullptr;
    QPushButton *insulationVolumeCopyButton = nullptr;
    QPushButton *copyAllButton = nullptr;
    QLabel *drawing = nullptr;
    StaleMarker *staleMarker = nullptr;
};
