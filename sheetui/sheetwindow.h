#pragma once

#include "calculation.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class SheetDetailTable;
class SheetFilter;
class SheetHistory;
class SheetViewKeeper;
class SheetItemMenu;
class SheetOutput;
class SheetProjectBar;
class SheetRowActions;
class SheetSectionBar;
class SheetTypedLines;
class SheetServerBar;
class SheetSignatureFields;
class SheetStore;
class SheetSummaryView;
class SheetTableModel;

// The 计算书 window: the current project's results in a table (明细),
// numbered item-result as the store numbers them, with a remark typed in
// place, and their totals (汇总); copied, exported, printed, deleted or
// cleared, with Ctrl+Z to take a deletion back while the window is open. It
// shows the store, not this process: what other running copies wrote is read
// when the window gains focus and before every action. Its size and place
// are kept in the store.
class SheetWindow : public QWidget
{
    Q_OBJECT

public:
    SheetWindow(SheetStore *store, const QString &programTitle, QWidget *parent = nullptr);
    ~SheetWindow() override;

    QTableView *table() const { return m_table; }
    SheetTableModel *model() const { return m_model; }
    SheetSummaryView *summary() const { return m_summary; }
    QTabWidget *tabs() const { return m_tabs; }
    bool hasSavedGeometry() const { return m_hasSavedGeometry; }
    // A calculation changed in place from its page: undone and redone here
    // like every change made in the window.
    void keepReplacement(qint64 itemId, int itemNumber, const Calculation &before,
                         const Calculation &after);

public Q_SLOTS:
    void copySelection();
    void exportSheet();
    void printSheet();
    void deleteSelection();
    void clearSheet();
    void undo();
    void redo();
    // 新增行: a typed 计算式 line in the current 部位.
    void addTypedLine();
    // 自动记入 on or off, kept in the 计算书.
    void setAutoRecord(bool on);
    // 小计 lines under each 部位 in the 明细, kept in the 计算书.
    void setSubtotalsShown(bool on);
    // Reads the project again if another running copy changed the store.
    void refreshIfChanged();
    // Asks for the current row's item to be calculated again in its page.
    void editCurrentItem();

Q_SIGNALS:
    // An item to be opened in the calculator's page with its recorded inputs.
    void editRequested(qint64 itemId);
    // 记入: the calculator's latest results, kept now (while 自动记入 is off).
    void recordRequested();
    // 服务器…: where this program's 计算书 is kept.
    void serverRequested();
    void passwordRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createParts();
    QLayout *buildButtons();
    void layOut();
    void connectSignals();
    void restoreSize();
    void saveSize();
    void updateState();
    void showSelectionSum();
    void showReadFailure();
    bool detailInView() const;
    void say(const QString &text);
    void keepRemark(qint64 itemId, const QString &before, const QString &after);

    SheetStore *m_store;
    QString m_programTitle;
    SheetTableModel *m_model = nullptr;
    SheetDetailTable *m_detail = nullptr;
    QTableView *m_table = nullptr;
    QTabWidget *m_tabs = nullptr;
    SheetProjectBar *m_projects = nullptr;
    SheetSectionBar *m_sections = nullptr;
    SheetViewKeeper *m_keeper = nullptr;
    SheetHistory *m_history = nullptr;
    SheetItemMenu *m_menu = nullptr;
    SheetFilter *m_filter = nullptr;
    SheetTypedLines *m_typedLines = nullptr;
    QPushButton *m_addLineButton = nullptr;
    QPushButton *m_recordButton = nullptr;
    QCheckBox *m_autoRecord = nullptr;
    QCheckBox *m_subtotals = nullptr;
    SheetSignatureFields *m_signatures = nullptr;
    SheetServerBar *m_server = nullptr;
    SheetSummaryView *m_summary = nullptr;
    SheetOutput *m_output = nullptr;
    SheetRowActions *m_rows = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_selectionSum = nullptr;
    QLabel *m_readNotice = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    bool m_hasSavedGeometry = false;
};
