#include "inputpatterns.h"

// The decimals are [0-9], not \d: \d also takes other scripts' digits ("5.５"),
// which no conversion turns into a number.
const QString DecimalInputPattern = QStringLiteral(
    "^([0]|[1-9][0-9]{0,8})|(([0]|[1-9][0-9]{0,7})(?:\\.[0-9]{1}))|(([0]|[1-9][0-9]{0,6})"
    "(?:\\.[0-9]{2}))$");

const QString CountInputPattern = QStringLiteral("^([1-9][0-9]{0,8})$");
