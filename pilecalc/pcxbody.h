#pragma once

#include "kindpageopener.h"
#include "navigationbody.h"

#include <vector>

class QStackedWidget;
struct KindDescription;

// The pile calculator's client area: a navigation entry per pile kind over
// the page of the selected kind. A kept item of a pile kind opens in its
// kind's page, as if its entry had been clicked and its inputs typed.
class PcxBody : public NavigationBody, public KindPageOpener
{
    Q_OBJECT

public:
    explicit PcxBody(QWidget *parent);
    // The given kinds instead of the program's, in their order.
    PcxBody(QWidget *parent, const std::vector<const KindDescription *> &kinds);

    bool hasKind(const QString &kindId) const override;
    bool openKind(const QString &kindId, const QStringList &inputTexts) override;

Q_SIGNALS:
    // The fixed window size that the selected page needs, width first.
    void signleResizeWidget(int, int);
    // An entry was selected: its page now shows.
    void kindShown(const QString &kindId);

private Q_SLOTS:
    void slotSelectIndex();

private:
    void addPageItem(int nIndex, QWidget *page);
    void showEntryPage(int index) override;
    // The window height page k needs, for signleResizeWidget.
    int windowHeight(int k) const;
    // The entry of the kind, or -1.
    int indexOf(const QString &kindId) const;

    std::vector<const KindDescription *> m_kinds;
    QStackedWidget *m_pageStack = nullptr;
    QWidget *m_navigationWidget = nullptr;
};
