/*
 * Gives fields, labels, buttons, separators and drawings the shared font, size and style of both
 * programs' pages. Every text widget takes textFont(), a font built through FontHelper and then
 * pinned to a pixel size. NumberValidator folds full-width digits and points into ASCII before the
 * shared pattern judges the input.
 */
#include "fieldsetup.h"

#include "fonthelper.h"
#include "hidpi.h"
#include "style.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

QFont textFont()
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    // Setting the pixel size replaces the point size createFont gave, so text keeps the same
    // height in pixels whatever the screen's DPI.
    font.setPixelSize(Style::TextPixelSize);
    return font;
}

void setUpField(QLineEdit *edit)
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setFixedHeight(Style::FieldHeight);
    edit->setFont(textFont());
    edit->setObjectName(QStringLiteral("lineEdit"));
    edit->setStyleSheet(LineEditStyle);
}

void setUpResultField(QLineEdit *edit)
{
    edit->setReadOnly(true);
    setUpField(edit);
}

void nameAfterCaption(QWidget *field, QLabel *caption)
{
    // Trimmed before the colon check, so a caption ending in ": " also loses its colon; only the
    // ASCII ':' is removed.
    QString name = caption->text().trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    caption->setBuddy(field);
    field->setAccessibleName(name);
}

QFrame *createSeparator(QWidget *parent, int width)
{
    auto *separator = new QFrame(parent);
    separator->setFixedSize(width, 1);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setStyleSheet(SeparatorStyle);
    return separator;
}

QLabel *createTextLabel(const QString &text, QWidget *page)
{
    auto *label = new QLabel(text, page);
    label->setFont(textFont());
    return label;
}

QLabel *createDrawing(const QString &resource, QWidget *page)
{
    auto *drawing = new QLabel(page);
    drawing->setPixmap(loadDrawing(resource));
    return drawing;
}

QPushButton *createCalcButton(QWidget *page)
{
    auto *button = new QPushButton(QStringLiteral("计算"), page);
    button->setFont(textFont());
    button->setObjectName(QStringLiteral("calcButton"));
    button->setStyleSheet(CalcButtonStyle);
    button->setFixedSize(70, Style::FieldHeight);
    return button;
}

bool allFilled(std::initializer_list<const QLineEdit *> fields)
{
    // An empty list gives true, and a text of only spaces counts as filled.
    for (const QLineEdit *field : fields) {
        if (field->text().isEmpty())
            return false;
    }
    return true;
}

namespace {

// A Chinese input method types full-width digits and "。" for the point:
// taken as the ASCII the pattern knows before it judges the text, typed or
// pasted. Anything else is left for the pattern to refuse.
class NumberValidator : public QRegExpValidator
{
public:
    NumberValidator(const QString &pattern, QObject *parent)
        : QRegExpValidator(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), parent)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        // Each replacement swaps one QChar for one QChar, so the length stays the same and pos
        // still points at the same place when the base class judges the rewritten input.
        for (QChar &c : input) {
            if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
                c = QChar(u'0' + (c.unicode() - 0xFF10));
            else if (c == QChar(0xFF0E) || c == QChar(0x3002))
                c = QLatin1Char('.');
        }
        return QRegExpValidator::validate(input, pos);
    }
};

} // namespace

QRegExpValidator *createPatternValidator(const QString &pattern, QObject *parent)
{
    return new NumberValidator(pattern, parent);
}
