#pragma once

#include "navigationbody.h"

#include <vector>

class QStackedWidget;
struct KindDescription;

// The pile calculator's client area: a navigation entry per pile kind over
// the page of the selected kind.
class PcxBody : public NavigationBody
{
    Q_OBJECT

public:
    explicit PcxBody(QWidget *parent);
    // The given kinds instead of the program's, in their order.
    PcxBody(QWidget *parent, const std::vector<const KindDescription *> &kinds);

Q_SIGNALS:
    // The fixed window size that the selected page needs, width first.
    void signleResizeWidget(int, int);

private Q_SLOTS:
    void slotSelectIndex();

private:
    void addPageItem(int nIndex, QWidget *page);
    void showEntryPage(int index) override;
    // The window height page k needs, for signleResizeWidget.
    int windowHeight(int k) const;

    std::vector<const KindDescription *> m_kinds;
    QStackedWidget *m_pageStack = nullptr;
    QWidget *m_navigationWidget = nullptr;
};
