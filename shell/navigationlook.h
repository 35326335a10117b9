#pragma once

class QLabel;
class VxClickLabel;

// The two looks of a navigation entry: a blue text over a blue bar when
// selected, a black text over an invisible bar otherwise.
void applyEntryLook(VxClickLabel *label, QLabel *bar, bool selected);
