#pragma once

#include "kinddescription.h"

#include <vector>

// The objects of the painting calculator, each described once: fields,
// results, formula and 计算式.
namespace InsulcoatKinds {

const KindDescription &pipe();
const KindDescription &duct();

// The fittings page's choices, in the selector's order.
const std::vector<const KindDescription *> &fittings();

// Every kind, pages first, then the fittings.
const std::vector<const KindDescription *> &all();

} // namespace InsulcoatKinds
