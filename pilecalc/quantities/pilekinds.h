#pragma once

#include "kinddescription.h"

#include <vector>

// The pile kinds, each described once: fields, results, formula, 计算式 and
// drawing. all() is the one list of them; the others name a kind for the page
// class or the test that needs that one.
namespace PileKinds {

const KindDescription &rectangular();
const KindDescription &circular();
const KindDescription &ballBottom();
const KindDescription &wellPile1();
const KindDescription &wellPile2();
const KindDescription &linedPile();

// In the order of the navigation row.
const std::vector<const KindDescription *> &all();

} // namespace PileKinds
