#include "pcxbody.h"

#include "fieldsetup.h"
#include "fonthelper.h"
#include "navigationlook.h"
#include "pilekinds.h"
#include "pilepagefactory.h"
#include "sharedconstants.h"
#include "vxclicklabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The navigation row shows the kinds in the list's order; the page stack
// holds their pages at the same indices.
const KindDescription &kindAt(int index)
{
    return *PileKinds::all().at(size_t(index));
}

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
constexpr int WellPileFields = 7;
constexpr int WellPileWindowHeight = 540;
constexpr int NavigationSeparatorHeight = 1;

constexpr int BodyMargin = 10;
constexpr int EntrySpacing = 3;

} // namespace

PcxBody::PcxBody(QWidget *parent) : QWidget(parent)
{
    m_navigationWidget = new QWidget(this);
    m_navigationLayout = new QHBoxLayout;
    m_navigationLayout->setContentsMargins(0, 6, 0, 0);
    QFrame *separator = createSeparator(this, NavigationSeparatorWidth);
    m_pageStack = new QStackedWidget(this);
    m_entries.resize(PileKinds::all().size());
    for (int k = 0; k < int(m_entries.size()); ++k)
        addPageItem(k, createPilePage(kindAt(k), this));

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
    mainLayout->setContentsMargins(BodyMargin, 0, BodyMargin, BodyMargin);
    setLayout(mainLayout);

    fitNavigationRow();
    applyEntryLook(m_entries[0].selectLabel, m_entries[0].bar, true);
    resetOtherLabels(0);
}

void PcxBody::addPageItem(int nIndex, QWidget *page)
{
    const KindDescription &kind = kindAt(nIndex);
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
    m_navigationLayout->addSpacing(EntrySpacing);

    connect(entry.selectLabel, &VxClickLabel::clicked, this, &PcxBody::slotSelectIndex);
    m_navigationWidget->setLayout(m_navigationLayout);
    m_pageStack->addWidget(page);
}

int PcxBody::windowHeight(int k) const
{
    const int fields = int(kindAt(k).inputs.size());
    if (fields <= WellPileFields)
        return fields > 5 ? WellPileWindowHeight : Style::FrameHeight;
    // A page of more fields than the well piles' asks for the room it needs.
    return Style::ShadowRings + Style::TitleBarHeight + m_navigationWidget->sizeHint().height() +
           NavigationSeparatorHeight + m_pageStack->widget(k)->sizeHint().height() + BodyMargin;
}

void PcxBody::fitNavigationRow()
{
    // The entries keep their texts and bars; when they do not fit with the
    // style's gaps between them, the gaps shrink.
    int widths = 0;
    for (const NavigationEntry &entry : m_entries)
        widths +=
            std::max(entry.bar->width(), entry.selectLabel->sizeHint().width()) + EntrySpacing;
    const int available = Style::FrameWidth - 2 * Style::ShadowRings - 2 * BodyMargin;
    const int gaps = 2 * int(m_entries.size()) - 1;
    if (widths + gaps * m_navigationLayout->spacing() > available)
        m_navigationLayout->setSpacing(std::max(0, (available - widths) / gaps));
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
        Q_EMIT signleResizeWidget(Style::FrameWidth, windowHeight(k));
        return;
    }
}
