#pragma once

#include "kindpageopener.h"
#include "navigationbody.h"

class InsulcoatFittingWidget;
class InsulcoatHavcWidget;
class InsulcoatKindPage;
class InsulcoatPipelineWidget;
class QLabel;
class QLayout;
class QStackedWidget;

// The painting calculator's client area: pipe, air-duct and fittings entries
// over the page of the selected object, and the standard's note under the
// pipe and fittings pages. A kept item opens in the page of its kind, a
// fitting with the selector set to it.
class InsulcoatBody : public NavigationBody, public KindPageOpener
{
    Q_OBJECT

public:
    explicit InsulcoatBody(QWidget *parent);

    bool hasKind(const QString &kindId) const override;
    bool openKind(const QString &kindId, const QStringList &inputTexts) override;

Q_SIGNALS:
    // Another page, or another fitting in the selector, now shows.
    void kindShown(const QString &kindId);

private Q_SLOTS:
    void slotSelectIndex();

private:
    void addSelectEntry(const QString &text);
    QLabel *createNoteLabel();
    QLayout *createLayout();
    void showEntryPage(int index) override;
    InsulcoatKindPage *page(int index) const;
    // The page that computes the kind, or -1.
    int pageOf(const QString &kindId) const;

    QStackedWidget *pageStack = nullptr;
    QLabel *noteLabel = nullptr;
    InsulcoatPipelineWidget *pipePage = nullptr;
    InsulcoatHavcWidget *ductPage = nullptr;
    InsulcoatFittingWidget *fittingPage = nullptr;
};
