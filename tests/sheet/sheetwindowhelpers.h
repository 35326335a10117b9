#pragma once

// Finding and answering the 计算书 window's parts as a user would.

#include "sheet/model/sheetrow.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace SheetWindowHelpers {

inline QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, column).data().toString();
    return texts;
}

inline QPushButton *button(const QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

// Hands the next modal dialog of that class to act, from the event loop;
// act must close it.
template <class Dialog> void onNextModal(std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act]() {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

inline void clickButton(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text)
            b->click();
    }
}

// Answers the next message box with the button of that text.
inline void answerNextBox(const QString &answer, QString *question)
{
    onNextModal<QMessageBox>([answer, question](QMessageBox *box) {
        *question = box->text();
        clickButton(box, answer);
    });
}

inline void selectRows(QTableView *table, const QList<int> &rows)
{
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace SheetWindowHelpers

using namespace SheetWindowHelpers;

// The remark editor of a row, opened as a double-click would, holding
// before with the cursor at its end; null when none opened.
inline QLineEdit *editRemark(QTableView *table, int row, const QString &before)
{
    const QModelIndex cell = table->model()->index(row, SheetRow::Remark);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    if (editor) {
        editor->setText(before);
        editor->setCursorPosition(before.size());
    }
    return editor;
}
