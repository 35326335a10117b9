#pragma once

#include <QWidget>

class InsulcoatResultTable;
class QLayout;
class QLineEdit;
class QPushButton;

// The pipe page: outer diameter, insulation thickness and length in; outer
// surface area, insulation-layer surface area and insulation volume out.
class InsulcoatPipelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InsulcoatPipelineWidget(QWidget *parent);

private Q_SLOTS:
    void calc();
    void copyData();

private:
    QLayout *createLayout(QPushButton *calcButton);
    InsulcoatResultTable resultTable() const;

    QLineEdit *diameterEdit = nullptr;
    QLineEdit *thicknessEdit = nullptr;
    QLineEdit *lengthEdit = nullptr;
    QLineEdit *outerAreaEdit = nullptr;
    QLineEdit *insulationAreaEdit = nullptr;
    QLineEdit *insulationVolumeEdit = nullptr;
    QPushButton *outerAreaCopyButton = nullptr;
    QPushButton *insulationAreaCopyButton = nullptr;
    QPushButton *insulationVolumeCopyButton = nullptr;
    QPushButton *copyAllButton = nullptr;
};
