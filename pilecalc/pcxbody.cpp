#include "pcxbody.h"

#include "fieldsetup.h"
#include "fonthelper.h"
#include "navigationlook.h"
#include "pfxcirculeballstakewidget.h"
#include "pfxcirculestakewidget.h"
#include "pfxrectangularstakewidget.h"
#include "pfxwellpile1stakewidget.h"
#include "pfxwellpile2stakewidget.h"
#include "pilekinds.h"
#include "sharedconstants.h"
#include "vxclicklabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

template <class Page> QWidget *createPage(QWidget *parent)
{
    return new Page(parent);
}

// The navigation row shows the kinds in this order; the page stack holds
// their pages at the same indices.
struct PageEntry
{
    const KindDescription &(*kind)();
    QWidget *(*createPage)(QWidget *parent);
};

const PageEntry Pages[] = {
    {&PileKinds::rectangular, &createPage<PfxRectangularStakeWidget>},
    {&PileKinds::circular, &createPage<PfxCirculeStakeWidget>},
    {&PileKinds::ballBottom, &createPage<PfxCirculeBallStakeWidget>},
    {&PileKinds::wellPile1, &createPage<PfxWellPile1StakeWidget>},
    {&PileKinds::wellPile2, &createPage<PfxWellPile2StakeWidget>},
};

constexpr int NavigationSeparatorWidth = 400;

// Titles of up to four characters (" 矩形桩") fit a 52-px bar; a long one
// ("圆形柱(球冠底)") gets a 91-px bar, and its column asks for 10 px less at
// the bottom: the row takes its height from the other columns, so its bar
// still lines up with theirs.
bool isLongTitle(const KindDescription &kind)
{
    return kind.title.size() > 4;
}

// The well-pile pages have seven fields and need a taller window.
int windowHeight(const KindDescription &kind)
{
    return kind.inputs.size() > 5 ? 540 : Style::FrameHeight;
}

} // namespace

PcxBody::PcxBody(QWidget *parent) : QWidget(parent)
{
    static_assert(std::size(Pages) == std::tuple_size<decltype(m_entries)>::value,
                  "one navigation entry per page");

    m_navigationWidget = new QWidget(this);
    m_navigationLayout = new QHBoxLayout;
    m_navigationLayout->setContentsMargins(0, 6, 0, 0);
    QFrame *separator = createSeparator(this, NavigationSeparatorWidth);
    m_pageStack = new QStackedWidget(this);
    for (int k = 0; k < int(m_entries.size()); ++k)
        addPageItem(k, Pages[k].createPage(this));

    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(separator);
    separatorRow->setSpacing(0);
    separatorRow->setContentsMargins(10, 0, 10, 0);

    auto *mainLayout = new QVBoxLayout;
    mainLayout->addWidget(m_navigationWidget);
    mainLayout->addLayout(separatorRow);
    mainLayout->addWidget(m_pageStack);
    mainLayout->addStretch(0);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(10, 0, 10, 10);
    setLayout(mainLayout);

    applyEntryLook(m_entries[0].selectLabel, m_entries[0].bar, true);
    resetOtherLabels(0);
}

void PcxBody::addPageItem(int nIndex, QWidget *page)
{
    const KindDescription &kind = Pages[nIndex].kind();
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(Style::EntryPixelSize);

    NavigationEntry &entry = m_entries[nIndex];
    entry.selectLabel = new VxClickLabel(this);
    entry.selectLabel->setObjectName(QStringLiteral("selectLabel"));
    entry.selectLabel->setText(kind.title);
    entry.selectLabel->setFont(font);
    entry.bar = new QLabel(this);
    entry.bar->setFixedSize(isLongTitle(kind) ? 91 : 52, 2);
    applyEntryLook(entry.selectLabel, entry.bar, true);

    auto *column = new QVBoxLayout;
    column->addWidget(entry.selectLabel);
    column->addWidget(entry.bar);
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, isLongTitle(kind) ? -10 : 0);
    m_navigationLayout->addLayout(column);
    m_navigationLayout->addSpacing(3);

    connect(entry.selectLabel, &VxClickLabel::clicked, this, &PcxBody::slotSelectIndex);
    m_navigationWidget->setLayout(m_navigationLayout);
    m_pageStack->addWidget(page);
}

void PcxBody::resetOtherLabels(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_entries.size()))
        return;
    for (int k = 0; k < int(m_entries.size()); ++k) {
        if (k != nIndex)
            applyEntryLook(m_entries[k].selectLabel, m_entries[k].bar, false);
    }
}

void PcxBody::slotSelectIndex()
{
    // A call from anything but a select label has no entry to select.
    for (int k = 0; k < int(m_entries.size()); ++k) {
        if (sender() != m_entries[k].selectLabel)
            continue;
        applyEntryLook(m_entries[k].selectLabel, m_entries[k].bar, true);
        resetOtherLabels(k);
        m_pageStack->setCurrentIndex(k);
        Q_EMIT signleResizeWidget(Style::FrameWidth, windowHeight(Pages[k].kind()));
        return;
    }
}
