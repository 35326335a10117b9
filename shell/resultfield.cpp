/*
 * Keeps a result field's stale state in a dynamic property. setResultStale recolours the text only
 * when that state changes, and showResultLine always clears it.
 */
#include "resultfield.h"

#include "calculation.h"
#include "style.h"

#include <QLineEdit>

namespace {
const char *const StaleProperty = "staleResult";
}

void showResultLine(QLineEdit *field, const ResultLine &line)
{
    field->setText(line.text);
    // With the cursor at 0, the leading digits are the ones shown.
    field->setCursorPosition(0);
    field->setToolTip(line.toolTip());
    setResultStale(field, false);
}

void setResultStale(QLineEdit *field, bool stale)
{
    // Unchanged state leaves the palette alone.
    if (isResultStale(field) == stale)
        return;
    field->setProperty(StaleProperty, stale);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text,
                     stale ? QColor(Style::StaleGrey, Style::StaleGrey, Style::StaleGrey)
                           : field->parentWidget()->palette().color(QPalette::Text));
    field->setPalette(palette);
}

bool isResultStale(const QLineEdit *field)
{
    return field->property(StaleProperty).toBool();
}

void clearResultToolTip(QLineEdit *field)
{
    field->setToolTip(QString());
}
