#include "pcxbody.h"

#include "fieldsetup.h"
#include "pfxkindstakewidget.h"
#include "pilekinds.h"
#include "pilepagefactory.h"
#include "style.h"
#include "vxclicklabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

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

constexpr int EntrySpacing = 3;

} // namespace

PcxBody::PcxBody(QWidget *parent) : PcxBody(parent, PileKinds::all()) {}

PcxBody::PcxBody(QWidget *parent, const std::vector<const KindDescription *> &kinds)
    : NavigationBody(parent), m_kinds(kinds)
{
    m_navigationWidget = new QWidget(this);
    navigationRow()->setContentsMargins(0, 6, 0, 0);
    m_navigationWidget->setLayout(navigationRow());
    QFrame *separator = createSeparator(this, NavigationSeparatorWidth);
    m_pageStack = new QStackedWidget(this);
    // The navigation row shows the kinds in the list's order; the page stack
    // holds their pages at the same indices.
    for (int k = 0; k < int(m_kinds.size()); ++k)
        addPageItem(k, createPilePage(*m_kinds[size_t(k)], this));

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
    mainLayout->setContentsMargins(Style::BodyMargin, 0, Style::BodyMargin, Style::BodyMargin);
    setLayout(mainLayout);

    fitNavigationRow();
    markEntry(0);
}

void PcxBody::addPageItem(int nIndex, QWidget *page)
{
    const KindDescription &kind = *m_kinds[size_t(nIndex)];
    EntryShape shape;
    shape.barWidth = isLongTitle(kind) ? 91 : 52;
    shape.bottomMargin = isLongTitle(kind) ? -10 : 0;
    shape.gapAfter = EntrySpacing;
    VxClickLabel *label = addEntry(kind.title, shape);
    connect(label, &VxClickLabel::clicked, this, &PcxBody::slotSelectIndex);
    m_pageStack->addWidget(page);
}

int PcxBody::windowHeight(int k) const
{
    const int fields = int(m_kinds[size_t(k)]->inputs.size());
    if (fields <= WellPileFields)
        return fields > 5 ? WellPileWindowHeight : Style::FrameHeight;
    // A page of more fields than the well piles' asks for the room it needs.
    return Style::ShadowRings + Style::TitleBarHeight + m_navigationWidget->sizeHint().height() +
           NavigationSeparatorHeight + m_pageStack->widget(k)->sizeHint().height() +
           Style::BodyMargin;
}

int PcxBody::indexOf(const QString &kindId) const
{
    for (int k = 0; k < int(m_kinds.size()); ++k) {
        if (m_kinds[size_t(k)]->id == kindId)
            return k;
    }
    return -1;
}

bool PcxBody::hasKind(const QString &kindId) const
{
    return indexOf(kindId) >= 0;
}

bool PcxBody::openKind(const QString &kindId, const QStringList &inputTexts)
{
    const int k = indexOf(kindId);
    auto *page = k < 0 ? nullptr : qobject_cast<PfxKindStakeWidget *>(m_pageStack->widget(k));
    if (!page || !page->fillInputs(inputTexts))
        return false;
    selectEntry(k);
    return true;
}

void PcxBody::slotSelectIndex()
{
    // A call from anything but a select label has no entry to select.
    selectEntry(entryOf(sender()));
}

void PcxBody::showEntryPage(int index)
{
    m_pageStack->setCurrentIndex(index);
    Q_EMIT signleResizeWidget(Style::FrameWidth, windowHeight(index));
    Q_EMIT kindShown(m_kinds[size_t(index)]->id);
}
