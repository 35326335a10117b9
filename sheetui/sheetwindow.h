#pragma once

#include <QVector>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class SheetStore;
class SheetTableModel;

// The 计算书 window: every kept result in a table, numbered item-result,
// with a remark typed in place, copied or exported for a spreadsheet,
// deleted or cleared with Ctrl+Z to take it back while the window is open.
// Its size and place are kept in the store.
class SheetWindow : public QWidget
{
    Q_OBJECT

public:
    using SaveFileName =
        std::function<QString(QWidget *parent, const QString &caption, const QString &file,
                              const QString &filters, QString *selectedFilter)>;

    SheetWindow(SheetStore *store, const QString &programTitle, QWidget *parent = nullptr);
    ~SheetWindow() override;

    QTableView *table() const { return m_table; }
    SheetTableModel *model() const { return m_model; }
    bool hasSavedGeometry() const { return m_hasSavedGeometry; }

    // Test seam: stands in for QFileDialog::getSaveFileName; nothing restores it.
    static void setSaveFileName(SaveFileName function);

    static QString xlsxFilter();
    static QString csvFilter();

public Q_SLOTS:
    void copySelection();
    void exportSheet();
    void deleteSelection();
    void clearSheet();
    void undo();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTable();
    void sizeColumns();
    QLayout *buildButtons();
    void addShortcut(const QKeySequence &keys, void (SheetWindow::*slot)());
    void restoreSize();
    void saveSize();
    void followNewRows();
    void updateState();
    void placeHint();
    QVector<int> selectedRows() const;
    void say(const QString &text);

    SheetStore *m_store;
    QString m_programTitle;
    SheetTableModel *m_model;
    QTableView *m_table;
    QLabel *m_hint;
    QLabel *m_status;
    QPushButton *m_copyButton;
    QPushButton *m_exportButton;
    QPushButton *m_deleteButton;
    QPushButton *m_clearButton;
    QVector<qint64> m_undo;
    bool m_hasSavedGeometry = false;
    bool m_atBottom = true;
};
