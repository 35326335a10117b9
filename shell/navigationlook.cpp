/*
 * Sets an entry's two looks: accent text over the SelectedBarStyle bar, or black text over the
 * UnselectedBarStyle bar.
 */
#include "navigationlook.h"

#include "style.h"
#include "vxclicklabel.h"

void applyEntryLook(VxClickLabel *label, QLabel *bar, bool selected)
{
    if (selected) {
        label->setTextColor(QColor(Style::AccentRed, Style::AccentGreen, Style::AccentBlue));
        bar->setStyleSheet(SelectedBarStyle);
    } else {
        label->setTextColor(QColor(0, 0, 0));
        bar->setStyleSheet(UnselectedBarStyle);
    }
}
