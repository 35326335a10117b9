#pragma once

#include "calculation.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a typed line of the 计算书: its 项目, unit and 计算式, the figure
// worked out as the 计算式 is typed. 确定 stays disabled while anything is
// wrong, so only a line SheetTypedLine accepts can leave the dialog.
class TypedLineDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TypedLineDialog(QWidget *parent);

    // The project's names so far, offered as the 项目 is typed; a name
    // picked there brings its unit (units: by name) along.
    void setNames(const QStringList &names, const QHash<QString, QString> &units = {});
    // A kept line to change: the title says so and the fields hold its texts.
    void setLine(const QString &name, const QString &unit, const QString &formula);
    // What SheetTypedLine makes of the fields; without results while they are wrong.
    Calculation calculation() const;

    void accept() override;

private:
    void refresh();
    void fit(QLineEdit *field, int limit, const QString &what);
    QString errorText(const QString &formula, int position, const QString &error) const;

    QLineEdit *m_name;
    QComboBox *m_unit;
    QLineEdit *m_formula;
    QLabel *m_result;
    QLabel *m_hint;
    QPushButton *m_ok;
    QString m_fitted; // what the last edit had taken out, until the next one
};
