#pragma once

#include "navigationbody.h"

class InsulcoatFittingWidget;
class InsulcoatHavcWidget;
class InsulcoatPipelineWidget;
class QLabel;
class QLayout;
class QStackedWidget;

// The painting calculator's client area: pipe, air-duct and fittings entries
// over the page of the selected object, and the standard's note under the
// pipe and fittings pages.
class InsulcoatBody : public NavigationBody
{
    Q_OBJECT

public:
    explicit InsulcoatBody(QWidget *parent);

private Q_SLOTS:
    void slotSelectIndex();

private:
    void addSelectEntry(const QString &text);
    QLabel *createNoteLabel();
    QLayout *createLayout();
    void showEntryPage(int index) override;

    QStackedWidget *pageStack = nullptr;
    QLabel *noteLabel = nullptr;
    InsulcoatPipelineWidget *pipePage = nullptr;
    InsulcoatHavcWidget *ductPage = nullptr;
    InsulcoatFittingWidget *fittingPage = nullptr;
};
