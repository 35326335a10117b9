#pragma once

#include "sheet/model/sheetsignature.h"

#include <QWidget>

class QLineEdit;
class SheetStore;

// 编制单位, 编制人, 审核人 and 日期 for the printed 计算书's signature block:
// typed here for the project shown and kept with it in the store, so every
// print, PDF and workbook of that project carries them.
class SheetSignatureFields : public QWidget
{
    Q_OBJECT

public:
    SheetSignatureFields(SheetStore *store, QWidget *parent);

    void refresh();

Q_SIGNALS:
    void message(const QString &tip);

private:
    QLineEdit *addField(const QString &caption, const QString &name, const QString &tip,
                        int stretch);
    void fit(QLineEdit *field);
    void save();

    SheetStore *m_store;
    qint64 m_project = 0; // the project the fields show
    QLineEdit *m_organisation;
    QLineEdit *m_preparer;
    QLineEdit *m_checker;
    QLineEdit *m_date;
};
