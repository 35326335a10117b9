#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

// Drives a painting page the way a user does: types into its fields and
// presses its buttons. Widgets are found in the order the page creates them.
class PageDriver
{
public:
    PageDriver(QWidget *page, int inputCount) : page(page), inputCount(inputCount) {}

    QList<QLineEdit *> fields() const { return page->findChildren<QLineEdit *>(); }
    QList<QLineEdit *> inputs() const { return fields().mid(0, inputCount); }
    QList<QLineEdit *> results() const { return fields().mid(inputCount); }
    QPushButton *calcButton() const
    {
        return page->findChild<QPushButton *>(QStringLiteral("calcButton"));
    }
    // Both kinds of copy button share one object name.
    QList<QPushButton *> copyButtons() const
    {
        return page->findChildren<QPushButton *>(QStringLiteral("copyButton"));
    }
    QPushButton *copyAllButton() const
    {
        for (QPushButton *button : copyButtons()) {
            if (button->text() == QStringLiteral("全部复制"))
                return button;
        }
        return nullptr;
    }
    // The row copy buttons, top row first.
    QList<QPushButton *> rowCopyButtons() const
    {
        QList<QPushButton *> rows = copyButtons();
        rows.removeOne(copyAllButton());
        return rows;
    }

    // Types each text into the input of the same index; an empty text leaves
    // the input empty.
    void typeInputs(const QStringList &texts) const
    {
        const QList<QLineEdit *> edits = inputs();
        for (int i = 0; i < edits.size(); ++i) {
            edits[i]->clear();
            QTest::keyClicks(edits[i], texts.value(i));
        }
    }
    void calculate() const { QTest::mouseClick(calcButton(), Qt::LeftButton); }
    QStringList resultTexts() const
    {
        QStringList texts;
        for (QLineEdit *edit : results())
            texts << edit->text();
        return texts;
    }

private:
    QWidget *page;
    int inputCount;
};

inline QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

inline void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// The widgets that get the focus on pressing Tab repeatedly, starting from
// first; stops when the focus comes back to first.
inline QList<QWidget *> tabSequence(QWidget *first, int maxSteps = 30)
{
    QList<QWidget *> visited{first};
    first->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < maxSteps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        visited << now;
    }
    return visited;
}
