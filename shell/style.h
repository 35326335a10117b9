#pragma once

#include <QSize>
#include <QString>

// The look both calculators share: font families, style sheets, colours and
// sizes. The style sheets select on object names ("calcButton", "copyButton",
// "lineEdit"), so widgets must carry those names.

extern const QString PreferredFontFamily;
extern const QString FallbackFontFamily;
extern const QString CalcButtonStyle;
extern const QString CopyButtonStyle;
extern const QString LineEditStyle;

// The 计算书 window in the calculators' look: the title bar's blue behind the
// table's header and its selection, the buttons drawn as the calculate button.
extern const QString SheetWindowStyle;

// Style sheets of the separators and navigation entries.
extern const QString SeparatorStyle;
extern const QString SelectedBarStyle;
extern const QString UnselectedBarStyle;

// A selector on a page under a body with a white background: the background
// reaches the opened list too, so the list names its text and highlight
// colours, or its current item would show white on white.
extern const QString SelectorStyle;

namespace Style {

// The one accent colour of both programs.
inline constexpr int AccentRed = 0;
inline constexpr int AccentGreen = 144;
inline constexpr int AccentBlue = 250;

// Calculations that wait to be written to the 计算书: amber, legible on the
// title bar's blue.
inline constexpr int WarningRed = 255;
inline constexpr int WarningGreen = 204;
inline constexpr int WarningBlue = 0;
// A calculation just kept in the 计算书: a pale green, also legible on the blue.
inline constexpr int ConfirmRed = 170;
inline constexpr int ConfirmGreen = 255;
inline constexpr int ConfirmBlue = 170;

// Frame window: the white face is inset by the shadow's three rings.
inline constexpr int FrameWidth = 442;
inline constexpr int FrameHeight = 460;
inline constexpr int ShadowRings = 3;

// Results whose inputs have changed since: readable, but plainly not current.
inline constexpr int StaleGrey = 160;

// A text that cannot be used, and where it goes wrong: the 计算书's dark red.
inline constexpr int ErrorRed = 164;
inline constexpr int ErrorGreen = 0;
inline constexpr int ErrorBlue = 0;

// The bodies' margin on either side, within which the navigation row fits.
inline constexpr int BodyMargin = 10;
// The arrows at the end of a navigation row too long for the window.
inline constexpr QSize NavigationArrowSize(20, 20);

inline constexpr int TitleBarHeight = 38;
// How far the keyboard's focus ring stands off the button it surrounds.
inline constexpr int FocusRingMargin = 2;
inline constexpr int FieldHeight = 28;

// Pixel sizes of the fonts; every font starts as the 9-point shared font.
inline constexpr int BasePointSize = 9;
inline constexpr int NotePixelSize = 12;
inline constexpr int EntryPixelSize = 13;
inline constexpr int TextPixelSize = 14;
inline constexpr int HeadingPixelSize = 16;
inline constexpr int TitlePixelSize = 17;

} // namespace Style
