#pragma once

#include <QWidget>

class InsulcoatResultTable;
class QLayout;
class QLineEdit;
class QPushButton;

// The air-duct page: sides a and b, insulation thickness and length in; area
// before insulation, insulation-layer surface area and insulation volume out.
class InsulcoatHavcWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InsulcoatHavcWidget(QWidget *parent);

private Q_SLOTS:
    void calc();
    void copyData();

private:
    QLayout *createLayout(QPushButton *calcButton);
    InsulcoatResultTable resultTable() const;

    QLineEdit *sideAEdit = nullptr;
    QLineEdit *thicknessEdit = nullptr;
    QLineEdit *sideBEdit = nullptr;
    QLineEdit *lengthEdit = nullptr;
    QLineEdit *areaBeforeInsulationEdit = nullptr;
    QLineEdit *insulationAreaEdit = nullptr;
    QLineEdit *insulationVolumeEdit = nullptr;
    QPushButton *areaBeforeInsulationCopyButton = nullptr;
    QPushButton *insulationAreaCopyButton = nullptr;
    QPushButton *insulationVolumeCopyButton = nullptr;
    QPushButton *copyAllButton = nullptr;
};
