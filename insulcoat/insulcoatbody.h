#pragma once

#include <QWidget>

class InsulcoatFittingWidget;
class InsulcoatHavcWidget;
class InsulcoatPipelineWidget;
class QLabel;
class QLayout;
class QStackedWidget;
class VxClickLabel;

// The painting calculator's client area: pipe, air-duct and fittings entries
// over the page of the selected object, and the standard's note under the
// pipe and fittings pages.
class InsulcoatBody : public QWidget
{
    Q_OBJECT

public:
    explicit InsulcoatBody(QWidget *parent);

private Q_SLOTS:
    void slotSelectIndex();

private:
    VxClickLabel *createSelectLabel(const QString &text);
    QLabel *createUnderlineBar();
    QLabel *createNoteLabel();
    QLayout *createLayout();
    void select(int index);

    QStackedWidget *pageStack = nullptr;
    QLabel *underlineBar0 = nullptr;
    QLabel *underlineBar1 = nullptr;
    VxClickLabel *selectLabel0 = nullptr;
    VxClickLabel *selectLabel1 = nullptr;
    QLabel *noteLabel = nullptr;
    InsulcoatPipelineWidget *pipePage = nullptr;
    InsulcoatHavcWidget *ductPage = nullptr;
    // The fittings entry, added after the two above.
    QLabel *underlineBar2 = nullptr;
    VxClickLabel *selectLabel2 = nullptr;
    InsulcoatFittingWidget *fittingPage = nullptr;
};
