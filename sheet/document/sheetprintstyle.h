#pragma once

// The printed 计算书's look, the same in the PDF and in the workbook: light
// fills as 0xRRGGBB for table headers, 部位 lines, 小计 and 合计, and the
// band of every other item (PDF only); the running header's rule.
namespace SheetPrintStyle {

inline constexpr unsigned HeaderFill = 0xEBF2FA;
inline constexpr unsigned SectionFill = 0xE2EAF4;
inline constexpr unsigned SumFill = 0xFAF4E2;
inline constexpr unsigned BandFill = 0xF6F8FB;
inline constexpr unsigned RuleColour = 0x6E6E6E;

} // namespace SheetPrintStyle
