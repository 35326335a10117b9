/*
 * Builds the row of navigation entries and keeps it within the window. addEntry appends a column
 * (label over bar) and an optional fixed spacer, recording each in m_entries. fitNavigationRow,
 * called once the row is complete, either narrows the row's spacing or adds two arrows. With
 * arrows, m_first is the leftmost entry in view, lastFitting finds the last one that fits, and
 * showWindow hides the others. markEntry restyles the entries and scrolls so one is in view;
 * selectEntry also calls the subclass's showEntryPage; the shortcuts cycle m_current.
 */
#include "navigationbody.h"

#include "fonthelper.h"
#include "navigationlook.h"
#include "style.h"
#include "vxclicklabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ColumnSpacing = 3;
constexpr int BarHeight = 2;

// Room inside the frame's shadow and the body's margins: 442 - 2*3 - 2*10 = 416 pixels.
int availableWidth()
{
    return Style::FrameWidth - 2 * Style::ShadowRings - 2 * Style::BodyMargin;
}

} // namespace

// QShortcut's default context is the whole window, so these fire from any field of the body's
// window.
NavigationBody::NavigationBody(QWidget *parent) : QWidget(parent), m_row(new QHBoxLayout)
{
    // The keys of a browser's tabs, which estimators already know.
    const QKeySequence forward[] = {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                    QKeySequence(Qt::CTRL | Qt::Key_PageDown)};
    const QKeySequence back[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                 QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
    // Each key sequence gets its own shortcut, so both pairs of keys work.
    for (const QKeySequence &keys : forward)
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &NavigationBody::selectNext);
    for (const QKeySequence &keys : back)
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &NavigationBody::selectPrevious);
}

VxClickLabel *NavigationBody::addEntry(const QString &title, const EntryShape &shape)
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(Style::EntryPixelSize);

    Entry entry;
    entry.label = new VxClickLabel(this);
    entry.label->setObjectName(QStringLiteral("selectLabel"));
    // Without a valid labelSize the label takes whatever size its text needs.
    if (shape.labelSize.isValid())
        entry.label->setFixedSize(shape.labelSize);
    entry.label->setText(title);
    entry.label->setFont(font);
    entry.bar = new QLabel(this);
    // A title wider than its shape's bar gets a bar as wide as itself.
    const int textWidth = shape.labelSize.isValid() ? 0 : entry.label->sizeHint().width();
    // Example: barWidth 40 and a free-sized title 56 wide give a bar 56 by 2; with a fixed
    // labelSize, textWidth is 0 and barWidth stands alone.
    entry.bar->setFixedSize(std::max(shape.barWidth, textWidth), BarHeight);

    auto *column = new QVBoxLayout;
    column->addWidget(entry.label);
    column->addWidget(entry.bar);
    column->setSpacing(ColumnSpacing);
    column->setContentsMargins(0, 0, 0, shape.bottomMargin);
    m_row->addLayout(column);
    if (shape.gapAfter > 0) {
        m_row->addSpacing(shape.gapAfter);
        // The spacer just added is the row's last item. Its pointer is kept so showWindow can
        // collapse it; entries without a gap keep a null gap.
        entry.gap = m_row->itemAt(m_row->count() - 1)->spacerItem();
    }
    entry.gapAfter = shape.gapAfter;
    m_entries.push_back(entry);
    return entry.label;
}

// A column needs the widest of its bar, its label's minimum and its label's text.
int NavigationBody::entryWidth(int index) const
{
    const Entry &entry = m_entries[size_t(index)];
    return std::max(
        {entry.bar->width(), entry.label->minimumWidth(), entry.label->sizeHint().width()});
}

void NavigationBody::fitNavigationRow()
{
    // The entries keep their texts and bars; when they do not fit with the
    // row's gaps, the gaps shrink. A gap is counted between every two items,
    // spacers too, which errs towards narrower gaps.
    const QMargins margins = m_row->contentsMargins();
    // Negative margins are counted as 0.
    int widths = std::max(0, margins.left()) + std::max(0, margins.right());
    for (int k = 0; k < int(m_entries.size()); ++k)
        widths += entryWidth(k) + m_entries[size_t(k)].gapAfter;
    // Every item counts, so spacers and any trailing item each add a gap.
    const int gaps = m_row->count() - 1;
    const int spacing = std::max(0, m_row->spacing());
    if (widths <= availableWidth()) {
        // Example: widths 380, 7 gaps, spacing 6 give 422 > 416, so the spacing becomes
        // (416-380)/7 = 5.
        if (gaps > 0 && widths + gaps * spacing > availableWidth())
            m_row->setSpacing(std::max(0, (availableWidth() - widths) / gaps));
        return;
    }
    // Shown a part at a time, the entries keep the row's own gaps.
    m_row->setSpacing(spacing);
    addArrows();
}

int NavigationBody::lastFitting(int first) const
{
    const QMargins margins = m_row->contentsMargins();
    const int spacing = std::max(0, m_row->spacing());
    // Room is reserved for both arrows, each with one spacing beside it.
    int used = std::max(0, margins.left()) + std::max(0, margins.right()) +
               2 * (Style::NavigationArrowSize.width() + spacing);
    // The first entry shows even where nothing else would fit beside it.
    int last = first;
    for (int k = first; k < int(m_entries.size()); ++k) {
        // Every entry after the first also adds one spacing. Example: 416 available, spacing 6, no
        // margins or gaps: 52 for the arrows, then entries 100 wide reach 152, 258, 364 and 470;
        // the fourth breaks, so first+2 is returned.
        used += entryWidth(k) + m_entries[size_t(k)].gapAfter + (k > first ? spacing : 0);
        if (k > first && used > availableWidth())
            break;
        last = k;
    }
    return last;
}

void NavigationBody::addArrows()
{
    // The entries pack to the left, the arrows to the right end, as the
    // scroll buttons of a tab bar.
    m_row->addStretch();
    m_backArrow = new QToolButton(this);
    m_backArrow->setObjectName(QStringLiteral("navigationBack"));
    m_backArrow->setArrowType(Qt::LeftArrow);
    m_backArrow->setToolTip(QStringLiteral("显示前面的项目（Ctrl+Shift+Tab 选择上一项）"));
    m_backArrow->setAccessibleName(QStringLiteral("向左滚动"));
    m_forwardArrow = new QToolButton(this);
    m_forwardArrow->setObjectName(QStringLiteral("navigationForward"));
    m_forwardArrow->setArrowType(Qt::RightArrow);
    m_forwardArrow->setToolTip(QStringLiteral("显示后面的项目（Ctrl+Tab 选择下一项）"));
    m_forwardArrow->setAccessibleName(QStringLiteral("向右滚动"));
    for (QToolButton *arrow : {m_backArrow, m_forwardArrow}) {
        arrow->setAutoRaise(true);
        // The keys reach every entry; the arrows must not take the first
        // field's focus.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(Style::NavigationArrowSize);
        m_row->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    connect(m_backArrow, &QToolButton::clicked, this, &NavigationBody::scrollBack);
    connect(m_forwardArrow, &QToolButton::clicked, this, &NavigationBody::scrollForward);
    // Starts with m_first at 0.
    showWindow();
}

void NavigationBody::scrollBack()
{
    // Stops at entry 0.
    if (m_first > 0)
        --m_first;
    showWindow();
}

void NavigationBody::scrollForward()
{
    // Never past the point where the last entry stands at the right end.
    if (lastFitting(m_first) < int(m_entries.size()) - 1)
        ++m_first;
    showWindow();
}

void NavigationBody::showWindow()
{
    const int last = lastFitting(m_first);
    for (int k = 0; k < int(m_entries.size()); ++k) {
        const Entry &entry = m_entries[size_t(k)];
        const bool inView = k >= m_first && k <= last;
        entry.label->setVisible(inView);
        entry.bar->setVisible(inView);
        // A hidden column takes no width in the box layout, but its spacer would, so the spacer is
        // set to 0 until the entry is back in view.
        if (entry.gap)
            entry.gap->changeSize(inView ? entry.gapAfter : 0, 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum);
    }
    // Qt applies a spacer's changeSize after it is in a layout only once the layout is
    // invalidated.
    m_row->invalidate();
    // Each arrow is enabled only while there is something to scroll to in its direction.
    m_backArrow->setEnabled(m_first > 0);
    m_forwardArrow->setEnabled(last < int(m_entries.size()) - 1);
}

int NavigationBody::entryOf(const QObject *label) const
{
    // A null sender, or any object that is not an entry's label, gives -1.
    if (!label)
        return -1;
    for (int k = 0; k < int(m_entries.size()); ++k) {
        if (label == m_entries[size_t(k)].label)
            return k;
    }
    return -1;
}

void NavigationBody::markEntry(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    m_current = index;
    // Every entry is restyled, so only the given index looks selected.
    for (int k = 0; k < int(m_entries.size()); ++k)
        applyEntryLook(m_entries[size_t(k)].label, m_entries[size_t(k)].bar, k == index);
    // Without arrows every entry is already in view.
    if (!m_backArrow)
        return;
    if (index < m_first)
        m_first = index;
    // Ends because lastFitting(index) is never below index.
    while (lastFitting(m_first) < index)
        ++m_first;
    showWindow();
}

void NavigationBody::selectEntry(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    // The look and scroll change first, then the subclass shows the page.
    markEntry(index);
    showEntryPage(index);
}

void NavigationBody::selectNext()
{
    // Wraps from the last entry to the first.
    if (!m_entries.empty())
        selectEntry((m_current + 1) % int(m_entries.size()));
}

void NavigationBody::selectPrevious()
{
    const int entries = int(m_entries.size());
    // Adding the count keeps the value non-negative: with 5 entries and m_current 0, (0+4)%5 = 4.
    if (entries > 0)
        selectEntry((m_current + entries - 1) % entries);
}
