#pragma once

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class VxClickLabel;

// The pile calculator's client area: a navigation entry per pile kind over
// the page of the selected kind.
class PcxBody : public QWidget
{
    Q_OBJECT

public:
    explicit PcxBody(QWidget *parent);

Q_SIGNALS:
    // The fixed window size that the selected page needs, width first.
    void signleResizeWidget(int, int);

private Q_SLOTS:
    void slotSelectIndex();

private:
    struct NavigationEntry
    {
        QLabel *bar = nullptr;
        VxClickLabel *selectLabel = nullptr;
    };

    void addPageItem(int nIndex, QWidget *page);
    void resetOtherLabels(int nIndex);
    void fitNavigationRow();
    // The window height page k needs, for signleResizeWidget.
    int windowHeight(int k) const;

    QStackedWidget *m_pageStack = nullptr;
    std::vector<NavigationEntry> m_entries;
    QWidget *m_navigationWidget = nullptr;
    QHBoxLayout *m_navigationLayout = nullptr;
};
