#include "pcxbody.h"

#include "fieldsetup.h"
#include "fonthelper.h"
#include "navigationlook.h"
#include "pfxcirculeballstakewidget.h"
#include "pfxcirculestakewidget.h"
#include "pfxrectangularstakewidget.h"
#include "pfxwellpile1stakewidget.h"
#include "pfxwellpile2stakewidget.h"
#include "pilepagebuilder.h"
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

// The well-pile pages have seven fields and need a taller window.
constexpr int WellPileFrameHeight = 540;
constexpr int NavigationSeparatorWidth = 400;

struct EntrySpec
{
    const char *text;
    int barWidth;
    int columnBottomMargin;
    int windowHeight;
    QWidget *(*createPage)(QWidget *parent);
};

// In page stack order. The long entry's column asks for 10 px less at the
// bottom; the row takes its height from the other columns, so its bar still
// lines up with theirs.
const EntrySpec Entries[] = {
    {" 矩形桩", 52, 0, Style::FrameHeight, &createPage<PfxRectangularStakeWidget>},
    {" 圆形柱", 52, 0, Style::FrameHeight, &createPage<PfxCirculeStakeWidget>},
    {"圆形柱(球冠底)", 91, -10, Style::FrameHeight, &createPage<PfxCirculeBallStakeWidget>},
    {" 井桩Ⅰ", 52, 0, WellPileFrameHeight, &createPage<PfxWellPile1StakeWidget>},
    {" 井桩Ⅱ", 52, 0, WellPileFrameHeight, &createPage<PfxWellPile2StakeWidget>},
};

} // namespace

PcxBody::PcxBody(QWidget *parent) : QWidget(parent)
{
    static_assert(std::size(Entries) == std::tuple_size<decltype(m_entries)>::value,
                  "one navigation entry per page");

    m_navigationWidget = new QWidget(this);
    m_navigationLayout = new QHBoxLayout;
    m_navigationLayout->setContentsMargins(0, 6, 0, 0);
    QFrame *separator = createSeparator(this, NavigationSeparatorWidth);
    m_pageStack = new QStackedWidget(this);
    for (int k = 0; k < int(m_entries.size()); ++k)
        addPageItem(k, Entries[k].createPage(this));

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
    const EntrySpec &spec = Entries[nIndex];
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(Style::EntryPixelSize);

    NavigationEntry &entry = m_entries[nIndex];
    entry.selectLabel = new VxClickLabel(this);
    entry.selectLabel->setObjectName(QStringLiteral("selectLabel"));
    entry.selectLabel->setText(QString::fromUtf8(spec.text));
    entry.selectLabel->setFont(font);
    entry.bar = new QLabel(this);
    entry.bar->setFixedSize(spec.barWidth, 2);
    applyEntryLook(entry.selectLabel, entry.bar, true);

    auto *column = new QVBoxLayout;
    column->addWidget(entry.selectLabel);
    column->addWidget(entry.bar);
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, spec.columnBottomMargin);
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
        Q_EMIT signleResizeWidget(Style::FrameWidth, Entries[k].windowHeight);
        return;
    }
}
