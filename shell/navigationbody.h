#pragma once

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class VxClickLabel;

// A calculator's client area: a row of navigation entries, one per page, over
// the pages. While the entries fit, the row shows them all. A row with more
// entries than the window is wide shows as many whole entries as fit and two
// arrows at its right end bring in the others: the row keeps its height, so
// no page and no window height depends on how many kinds there are, and no
// title is ever cut. Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+PgDn and Ctrl+PgUp),
// as between the tabs of a browser, select the next or previous entry from
// any field, bringing it into view.
class NavigationBody : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBody(QWidget *parent);

protected:
    // An entry's label size (empty: what its text needs), its bar's width,
    // its column's bottom margin and the fixed gap after its column.
    struct EntryShape
    {
        QSize labelSize;
        int barWidth = 0;
        int bottomMargin = 0;
        int gapAfter = 0;
    };

    // The row the entries stand in; the body places it.
    QHBoxLayout *navigationRow() const { return m_row; }
    // A label over a bar, children of this body, as the next column of the
    // row. The caller connects the label's clicks to its slotSelectIndex.
    VxClickLabel *addEntry(const QString &title, const EntryShape &shape);
    // Once every entry and the row's last item are in: narrows the gaps,
    // then, when even that is too wide, shows the row a part at a time.
    void fitNavigationRow();
    // The entry whose label this is, or -1: the bodies' slots are also called
    // by what is not an entry.
    int entryOf(const QObject *label) const;
    // The entry's look and its place in view, without showing its page.
    void markEntry(int index);
    // As a click on the entry does.
    void selectEntry(int index);
    virtual void showEntryPage(int index) = 0;

private:
    struct Entry
    {
        VxClickLabel *label = nullptr;
        QLabel *bar = nullptr;
        QSpacerItem *gap = nullptr;
        int gapAfter = 0;
    };

    int entryWidth(int index) const;
    // The last entry that fits in view beside the arrows, from entry first.
    int lastFitting(int first) const;
    void addArrows();
    void scrollBack();
    void scrollForward();
    // Only the entries in view stand in the row, so none is ever cut.
    void showWindow();
    void selectNext();
    void selectPrevious();

    QHBoxLayout *m_row = nullptr;
    std::vector<Entry> m_entries;
    int m_current = 0;
    int m_first = 0;
    // Both exist only for a row too long for the window.
    QToolButton *m_backArrow = nullptr;
    QToolButton *m_forwardArrow = nullptr;
};
