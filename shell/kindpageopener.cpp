#include "kindpageopener.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Typing takes a text that is whole or on its way (a "1." before its
// decimals); only what the pattern can never become is refused.
bool takes(const QLineEdit *field, const QString &text)
{
    if (text.size() > field->maxLength())
        return false;
    const QValidator *validator = field->validator();
    if (!validator)
        return true;
    QString copy = text;
    int position = copy.size();
    return validator->validate(copy, position) != QValidator::Invalid;
}

} // namespace

bool KindPageOpener::fillFields(const std::vector<QLineEdit *> &fields, const QStringList &texts)
{
    if (int(fields.size()) != texts.size())
        return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!takes(fields[i], texts.at(int(i))))
            return false;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        QLineEdit *field = fields[i];
        field->selectAll();
        if (texts.at(int(i)).isEmpty())
            field->del();
        else
            field->insert(texts.at(int(i)));
    }
    return true;
}
