#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QTableView;
class QTimer;
class SheetTableModel;
struct SheetRow;

// The 明细's filter box: only the items whose 项目, 部位, 备注 or 计算式
// contain its text stay in view (with their 部位's line); empty shows all.
class SheetFilter : public QObject
{
    Q_OBJECT

public:
    SheetFilter(SheetTableModel *model, QTableView *table, QObject *parent);

    QLineEdit *field() const { return m_field; }
    QString text() const { return m_text; }
    // Rows in view after the filter.
    int shownRows() const { return m_shown; }

Q_SIGNALS:
    void filtered(int shownItems);

public Q_SLOTS:
    void apply();

private:
    void applyFrom(int first);
    void rewind(int first, int last);
    bool matches(const SheetRow &row) const;

    SheetTableModel *m_model;
    QTableView *m_table;
    QLineEdit *m_field;
    QTimer *m_delay;
    QString m_text;
    int m_shown = 0;
    // The 部位 the last row looked at is in, and its line.
    QString m_section;
    bool m_sectionMatches = false;
    int m_header = -1;
    bool m_headerShown = false;
};
