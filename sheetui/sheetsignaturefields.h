#pragma once

#include <QWidget>

class QLineEdit;
class SheetStore;

// 编制人 and 审核人 for the printed 计算书's signature block: typed once here
// and kept in the store, so every print and PDF carries them.
class SheetSignatureFields : public QWidget
{
    Q_OBJECT

public:
    SheetSignatureFields(SheetStore *store, QWidget *parent);

    void refresh();

Q_SIGNALS:
    void message(const QString &tip);

private:
    QLineEdit *addField(const QString &caption, const QString &name, const QString &tip);
    void fit(QLineEdit *field);
    void save(QLineEdit *field, bool (SheetStore::*setter)(const QString &));

    SheetStore *m_store;
    QLineEdit *m_preparer;
    QLineEdit *m_checker;
};
