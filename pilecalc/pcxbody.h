#pragma once

#include <QWidget>

#include <array>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class VxClickLabel;

// The pile calculator's client area: five navigation entries over the page
// of the selected pile kind.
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

    QStackedWidget *m_pageStack = nullptr;
    std::array<NavigationEntry, 5> m_entries;
    QWidget *m_navigationWidget = nullptr;
    QHBoxLayout *m_navigationLayout = nullptr;
};
