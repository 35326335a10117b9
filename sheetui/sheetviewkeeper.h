#pragma once

#include <QObject>
#include <QSet>
#include <QVector>

class QTableView;
struct SheetRow;
class SheetTableModel;

// Keeps what the user was looking at while the table is read again: the
// selected rows, the current cell and the row at the top, found again by
// their results as the slices come in (their numbers may have changed), and
// follows new rows while the view is at the bottom. Another project starts
// at its bottom, with nothing selected.
class SheetViewKeeper : public QObject
{
    Q_OBJECT

public:
    SheetViewKeeper(QTableView *table, SheetTableModel *model);

    // Selects the rows of these items (an undo's), now and as they are read,
    // in place of whatever was selected; the first becomes current.
    void selectItems(const QVector<qint64> &itemIds);

private:
    void save();
    void noteBottom();
    void restore(int first, int last);
    void finish();
    bool isChosen(const SheetRow &row) const;

    QTableView *m_table;
    SheetTableModel *m_model;
    QSet<qint64> m_selected;
    QSet<qint64> m_selectedItems; // selectItems(), until the read is done
    qint64 m_current = 0;
    int m_currentColumn = 0;
    qint64 m_top = 0;
    int m_topRow = -1;      // where m_top was found, while it cannot reach the top yet
    int m_savedTopRow = -1; // where it was when saved
    qint64 m_project = 0;
    bool m_atBottom = true;
    bool m_restoring = false;
};
