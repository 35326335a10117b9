#pragma once

#include "kinddescription.h"

#include <vector>

// The pile kinds, each described once: fields, results, formula and 计算式.
namespace PileKinds {

const KindDescription &rectangular();
const KindDescription &circular();
const KindDescription &ballBottom();
const KindDescription &wellPile1();
const KindDescription &wellPile2();

// In the order of the navigation row.
const std::vector<const KindDescription *> &all();

} // namespace PileKinds
