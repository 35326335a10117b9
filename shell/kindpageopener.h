#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QLineEdit;

// What the 计算书 asks of a calculator's body to change a kept item: the page
// of the item's kind brought forward with the item's inputs in its fields,
// so that the next 计算 computes the item anew. The 计算书 knows nothing of
// the programs' pages, only of this.
class KindPageOpener
{
public:
    virtual ~KindPageOpener() = default;

    virtual bool hasKind(const QString &kindId) const = 0;
    // Shows the kind's page with the texts in its fields, in field order;
    // false, and nothing changed, when the kind is not here or a field would
    // not take its text.
    virtual bool openKind(const QString &kindId, const QStringList &inputTexts) = 0;

    // Puts each text in its field as typing it over the field's whole text
    // would: through the validator, and undone with Ctrl+Z. When a field
    // would refuse its text, or the counts differ, no field changes.
    static bool fillFields(const std::vector<QLineEdit *> &fields, const QStringList &texts);
};
