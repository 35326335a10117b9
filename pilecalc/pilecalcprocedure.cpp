#include "pilecalcprocedure.h"

#include "fieldsetup.h"
#include "pcxcalcresultwidget.h"
#include "quantityformat.h"

#include <QLineEdit>

std::optional<PileInputs> readPileInputs(std::initializer_list<const QLineEdit *> fields)
{
    if (!allFilled(fields))
        return std::nullopt;
    const QLineEdit *const *field = fields.begin();
    PileInputs inputs;
    inputs.count = (*field)->text().toInt(nullptr, 10);
    while (++field != fields.end())
        inputs.dimensions << (*field)->text().toDouble();
    return inputs;
}

void showPileQuantities(PcxCalcResultWidget *panel, const PileQuantities &quantities)
{
    const double values[] = {quantities.pileLength, quantities.pileVolume, quantities.sectionArea,
                             quantities.earthworkVolume};
    for (int index = 0; index < 4; ++index)
        panel->setResultText(index, formatQuantity(values[index]));
}
