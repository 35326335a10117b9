#include "sheetrowactions.h"

#include "sheetdialogs.h"
#include "sheetexport.h"
#include "sheetstore.h"
#include "sheettablemodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTableView>

SheetRowActions::SheetRowActions(SheetStore *store, SheetTableModel *model, QTableView *table,
                                 QWidget *window)
    : QObject(window), m_store(store), m_model(model), m_table(table), m_window(window)
{
}

void SheetRowActions::keepUndo(qint64 batch)
{
    m_undo << batch;
}

void SheetRowActions::forgetUndo()
{
    m_undo.clear();
}

QVector<qint64> SheetRowActions::selectedResults() const
{
    QVector<qint64> ids;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        ids << m_model->rows().at(index.row()).resultId;
    return ids;
}

void SheetRowActions::copySelection()
{
    const QVector<qint64> ids = selectedResults();
    if (ids.isEmpty()) {
        Q_EMIT message(QStringLiteral("请先选择要复制的行。"));
        return;
    }
    Q_EMIT aboutToAct();
    if (!SheetDialogs::readAll(m_window, m_model, m_store, QStringLiteral("复制")))
        return;
    const QVector<SheetRow> rows = m_model->rowsOf(ids);
    QGuiApplication::clipboard()->setMimeData(SheetExport::mimeData(rows));
    Q_EMIT message(QStringLiteral("已复制 %1 行，可直接粘贴到电子表格。").arg(rows.size()));
}

void SheetRowActions::deleteSelection()
{
    const QVector<qint64> ids = selectedResults();
    if (ids.isEmpty())
        return;
    const QModelIndexList chosen = m_table->selectionModel()->selectedRows();
    int first = m_model->rowCount();
    for (const QModelIndex &index : chosen)
        first = qMin(first, index.row());
    Q_EMIT aboutToAct();
    const qint64 batch = SheetDialogs::busy([&] { return m_store->remove(ids); });
    if (batch == 0) {
        Q_EMIT message(QStringLiteral("删除失败：%1").arg(m_store->lastError()));
        return;
    }
    m_undo << batch;
    const int next = qMin(first, m_model->rowCount() - 1);
    if (next >= 0)
        m_table->selectRow(next);
    Q_EMIT message(QStringLiteral("已删除 %1 行。按 Ctrl+Z 可撤销。").arg(ids.size()));
}

void SheetRowActions::clearSheet()
{
    Q_EMIT aboutToAct();
    if (!SheetDialogs::readAll(m_window, m_model, m_store, QStringLiteral("清空")))
        return;
    QVector<qint64> ids;
    ids.reserve(m_model->rowCount());
    for (const SheetRow &row : m_model->rows())
        ids << row.resultId;
    if (ids.isEmpty())
        return;
    const QString question = QStringLiteral("要清空计算书中的全部 %1 行吗？（工程“%2”）\n"
                                            "在关闭此窗口之前，可按 Ctrl+Z 撤销。")
                                 .arg(ids.size())
                                 .arg(m_store->currentProjectName());
    if (!SheetDialogs::confirm(m_window, QStringLiteral("清空计算书"), question,
                               QStringLiteral("清空")))
        return;
    const qint64 batch = SheetDialogs::busy([&] { return m_store->clear(ids); });
    if (batch == 0) {
        Q_EMIT message(QStringLiteral("清空失败：%1").arg(m_store->lastError()));
        return;
    }
    m_undo << batch;
    Q_EMIT message(QStringLiteral("已清空 %1 行。按 Ctrl+Z 可撤销。").arg(ids.size()));
}

void SheetRowActions::undo()
{
    if (m_undo.isEmpty()) {
        Q_EMIT message(QStringLiteral("没有可撤销的删除。"));
        return;
    }
    if (SheetDialogs::busy([&] { return m_store->restore(m_undo.takeLast()); }))
        Q_EMIT message(QStringLiteral("已恢复删除的内容。"));
    else
        Q_EMIT message(QStringLiteral("无法撤销：%1").arg(m_store->lastError()));
}
