#pragma once

#include <QObject>

#include <functional>

class QWidget;
class SheetHistory;
class SheetStore;
class SheetTableModel;
class TypedLineDialog;

// Typed 计算式 lines in the 计算书 window: 新增行 adds one to the current
// 部位, and a typed line opened from the 明细 is changed in its dialog; each
// is kept in the window's history.
class SheetTypedLines : public QObject
{
    Q_OBJECT

public:
    // Test seam: shows the dialog and says whether it was accepted; null
    // restores exec().
    using Run = std::function<bool(TypedLineDialog *dialog)>;
    static void setRun(Run function);

    SheetTypedLines(SheetStore *store, SheetTableModel *model, SheetHistory *history,
                    QWidget *window);

    // True when the item is a typed line (then it was opened here).
    bool edit(qint64 itemId);

Q_SIGNALS:
    void message(const QString &text);

public Q_SLOTS:
    void addLine();

private:
    // The names kept so far, in order, and the unit each was first kept with.
    QStringList names(QHash<QString, QString> *units) const;
    QString lineNow(qint64 itemId) const;

    SheetStore *m_store;
    SheetTableModel *m_model;
    SheetHistory *m_history;
    QWidget *m_window;
};
