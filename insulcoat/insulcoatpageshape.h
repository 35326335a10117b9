#pragma once

#include <QString>

#include <vector>

struct KindDescription;

// What tells one description-built page from another: the kinds it computes
// and how the product has always laid them out. The pages differ in Tab order
// and layout only, so these are all a page's set-up needs beyond its kinds.
struct InsulcoatPageShape
{
    enum class Layout
    {
        // The drawing and the input grid side by side, the calculate button
        // under both.
        DrawingBesideInputs,
        // The drawing beside a column of the input grid over the calculate
        // button.
        DrawingBesideInputColumn,
    };

    enum class ButtonOrder
    {
        CalcFirst,     // 计算, 全部复制, then the row buttons
        CopyRowsFirst, // the row buttons, then 计算 and 全部复制
    };

    // More than one: a selector chooses. A field is one per caption: kinds
    // that share a caption share its field; a field of another kind only is
    // shown while that kind is chosen. The first kind names the results.
    std::vector<const KindDescription *> kinds;
    QString selectorCaption;
    // The page's fields by index (the first kind's, then the others' new
    // ones) in the order Tab visits them; empty keeps that order.
    std::vector<size_t> tabOrder;
    ButtonOrder buttonOrder = ButtonOrder::CalcFirst;
    Layout layout = Layout::DrawingBesideInputs;
};
