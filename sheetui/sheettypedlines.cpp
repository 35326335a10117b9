/*
 * Adds and edits an item's typed line through a dialog, recording each successful change in the
 * history so it can be undone and redone. The dialog is offered every 项目 name already in the
 * table, each with its unit. A new line goes into the store's current 部位. An edit is saved only if
 * the item is still at the version the dialog was filled from. Outcomes are reported through
 * message().
 */
#include "sheettypedlines.h"

#include "sheet/model/sheettypedline.h"
#include "sheet/store/sheetstore.h"
#include "sheethistory.h"
#include "sheettablemodel.h"
#include "typedlinedialog.h"

#include <memory>

namespace {

bool runDialog(TypedLineDialog *dialog)
{
    return dialog->exec() == QDialog::Accepted;
}

// Shows the dialog and tells whether it was accepted; setRun swaps it, and an empty function
// brings back exec().
SheetTypedLines::Run s_run = runDialog;

} // namespace

void SheetTypedLines::setRun(Run function)
{
    s_run = function ? std::move(function) : Run(runDialog);
}

SheetTypedLines::SheetTypedLines(SheetStore *store, SheetTableModel *model, SheetHistory *history,
                                 QWidget *window)
    : QObject(window), m_store(store), m_model(model), m_history(history), m_window(window)
{
}

QStringList SheetTypedLines::names(QHash<QString, QString> *units) const
{
    QStringList names;
    // Header lines are skipped, and the first row of a name decides its unit, so later rows with
    // another unit are ignored; units must not be null.
    for (const SheetRow &row : m_model->rows()) {
        if (row.isHeader())
            continue;
        const QString name = row.project();
        if (units->contains(name))
            continue;
        units->insert(name, row.unit);
        names << name;
    }
    return names;
}

void SheetTypedLines::addLine()
{
    TypedLineDialog dialog(m_window);
    QHash<QString, QString> units;
    const QStringList offered = names(&units);
    dialog.setNames(offered, units);
    if (!s_run(&dialog))
        return;
    const Calculation calculation = dialog.calculation();
    const qint64 section = m_store->currentSection();
    const qint64 id = m_store->addItem(calculation, section);
    if (id == 0) {
        Q_EMIT message(QStringLiteral("新增行失败：%1").arg(m_store->lastError()));
        return;
    }
    // Undone by hiding its row; done again by taking it back.
    auto batch = std::make_shared<qint64>(0);
    SheetStore *store = m_store;
    const QString name =
        calculation.results.empty()
            ? calculation.kindTitle
            : SheetRow::projectText(calculation.kindTitle, calculation.results.front().caption);
    m_history->record(
        QStringLiteral("新增行“%1”").arg(name),
        [store, batch, id] {
            *batch = store->clear(store->resultIds({id}));
            return *batch != 0;
        },
        [store, batch] { return store->restore(*batch); }, {id});
    Q_EMIT message(
        QStringLiteral("已在部位“%1”新增行“%2”。").arg(m_store->currentSectionName(), name));
}

// The line as it is now, to be told beside a refusal.
QString SheetTypedLines::lineNow(qint64 itemId) const
{
    const SheetItem item = m_store->item(itemId);
    // Empty when the item is gone or no longer a typed line, so the refusal is told with the
    // store's error alone.
    if (item.id == 0 || !SheetTypedLine::isTypedLine(item))
        return QString();
    const SheetTypedLine::Texts texts = SheetTypedLine::texts(item);
    return QStringLiteral("。现在的行：%1 %2 = %3").arg(texts.name, texts.unit, texts.formula);
}

bool SheetTypedLines::edit(qint64 itemId)
{
    const SheetItem item = m_store->item(itemId);
    if (item.id == 0 || !SheetTypedLine::isTypedLine(item))
        return false;
    const SheetTypedLine::Texts texts = SheetTypedLine::texts(item);
    TypedLineDialog dialog(m_window);
    QHash<QString, QString> units;
    const QStringList offered = names(&units);
    dialog.setNames(offered, units);
    dialog.setLine(texts.name, texts.unit, texts.formula);
    // Cancelling still returns true: false only says the item is not a typed line.
    if (!s_run(&dialog))
        return true;
    const Calculation before = item.calculation();
    const Calculation after = dialog.calculation();
    // Made on the line as the dialog showed it: another's edit since is
    // never overwritten.
    if (!m_store->replaceItem(itemId, after, SheetExpectation::onVersion(item.version))) {
        Q_EMIT message(QStringLiteral("修改失败：%1%2").arg(m_store->lastError(), lineNow(itemId)));
        return true;
    }
    SheetStore *store = m_store;
    m_history->record(
        QStringLiteral("修改行“%1”").arg(texts.name),
        [store, itemId, before, after] {
            // Undo and redo each apply only while the item still holds the calculation the other
            // side left, so a later edit by someone else is never overwritten.
            return store->replaceItem(itemId, before, SheetExpectation::calculationIs(after));
        },
        [store, itemId, before, after] {
            return store->replaceItem(itemId, after, SheetExpectation::calculationIs(before));
        },
        {itemId});
    Q_EMIT message(QStringLiteral("已修改行“%1”。按 Ctrl+Z 可撤销。").arg(texts.name));
    return true;
}
