/*
 * Builds the result panel of a pile page: a bold title with the feedback link on its right, over a
 * grid of caption and field pairs set in two column pairs. createChildren makes the captions in
 * reading order and the fields in index order, and createLayout places both through the same
 * readingOrder, so each caption sits left of the field of its index. showCalculation fills the
 * fields by index. The feedback link tries the desktop services first, then the fallback browser,
 * and shows the address in a box when both fail.
 */
#include "pcxcalcresultwidget.h"

#include "browserlauncher.h"
#include "calculation.h"
#include "feedbackurl.h"
#include "fieldsetup.h"
#include "fonthelper.h"
#include "kinddescription.h"
#include "resultfield.h"
#include "style.h"
#include "vxclicklabel.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One grid slot: its row, its caption column (0 or 2, with the field one column to the right), and
// the result index shown there.
struct ResultCell
{
    int row;
    int column;
    int index;
};

// The cells in reading order, row by row. The results run down the columns,
// in two column pairs (caption, field): index 1 sits under index 0, and the
// second pair starts halfway.
QVector<ResultCell> readingOrder(int count)
{
    // Rows round up, so an odd count puts the extra item in the first pair. A count of 5 gives 3
    // rows: indices 0 to 2 run down the left pair and 3 to 4 down the right, the reading order is
    // 0, 3, 1, 4, 2, and the last right cell stays empty.
    const int rows = (count + 1) / 2;
    QVector<ResultCell> cells;
    for (int row = 0; row < rows; ++row) {
        for (int pair = 0; pair < 2; ++pair) {
            const int index = pair * rows + row;
            if (index < count)
                cells << ResultCell{row, pair * 2, index};
        }
    }
    return cells;
}

} // namespace

PcxCalcResultWidget::PcxCalcResultWidget(QWidget *parent) : QWidget(parent)
{
    // The default panel's captions, at the indices 0 to 3.
    createChildren({QStringLiteral("桩长度:"), QStringLiteral("桩体积:"),
                    QStringLiteral("截面面积:"), QStringLiteral("土方体积")});
}

PcxCalcResultWidget::PcxCalcResultWidget(QWidget *parent, const KindDescription &kind)
    : QWidget(parent)
{
    QStringList captions;
    for (const ResultDescription &result : kind.results)
        captions << result.caption;
    createChildren(captions);
}

void PcxCalcResultWidget::createChildren(const QStringList &captions)
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(Style::HeadingPixelSize);
    font.setWeight(QFont::Bold);
    m_titleLabel = new QLabel(QStringLiteral("工程量"), this);
    m_titleLabel->setFont(font);

    font.setWeight(QFont::Normal);
    font.setPixelSize(Style::TextPixelSize);
    m_feedbackLabel = new VxClickLabel(this);
    m_feedbackLabel->setFont(font);
    m_feedbackLabel->setText(QStringLiteral("反馈"));
    m_feedbackLabel->setTextColor(QColor(Style::AccentRed, Style::AccentGreen, Style::AccentBlue));

    QList<QLabel *> captionLabels;
    for (const ResultCell &cell : readingOrder(captions.size())) {
        // Captions are made in reading order, not index order, so captionLabels[i] belongs to the
        // i-th cell that createLayout places; captions.value gives an empty text for an index
        // outside the list.
        captionLabels << new QLabel(captions.value(cell.index), this);
        captionLabels.last()->setFont(font);
    }
    // One field per caption, made after all captions and in index order, so m_resultEdits[i] shows
    // result i.
    for (int index = 0; index < captions.size(); ++index) {
        m_resultEdits << new QLineEdit(this);
        createResultEdit(m_resultEdits.last());
    }

    setLayout(createLayout(captionLabels));
    connect(m_feedbackLabel, &VxClickLabel::clicked, this, &PcxCalcResultWidget::slotExecuteURL);
}

void PcxCalcResultWidget::setResultText(int index, const QString &text)
{
    // Indices outside the fields are dropped, so a calculation with more results than fields fills
    // only the first ones.
    if (index >= 0 && index < m_resultEdits.size())
        m_resultEdits[index]->setText(text);
}

void PcxCalcResultWidget::showCalculation(const Calculation &calculation)
{
    for (int index = 0; index < int(calculation.results.size()); ++index) {
        setResultText(index, calculation.results[size_t(index)].text);
        // setResultText guards its own index; this guard keeps showResultLine from reaching past
        // the last field.
        if (index < m_resultEdits.size())
            showResultLine(m_resultEdits[index], calculation.results[size_t(index)]);
    }
}

void PcxCalcResultWidget::clearToolTips()
{
    for (QLineEdit *edit : m_resultEdits)
        clearResultToolTip(edit);
}

QList<QLineEdit *> PcxCalcResultWidget::resultFields() const
{
    return QList<QLineEdit *>(m_resultEdits.begin(), m_resultEdits.end());
}

void PcxCalcResultWidget::slotExecuteURL()
{
    // Only one of the two attempts may run, or the page would open twice.
    if (!QDesktopServices::openUrl(QUrl(FeedbackUrl, QUrl::TolerantMode)) &&
        !launchFallbackBrowser(FeedbackUrl))
        showAddressToVisit(this, FeedbackUrl);
}

void PcxCalcResultWidget::createResultEdit(QLineEdit *edit)
{
    setUpResultField(edit);
}

QLayout *PcxCalcResultWidget::createLayout(const QList<QLabel *> &captions) const
{
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel);
    titleRow->addStretch(0);
    titleRow->addWidget(m_feedbackLabel);

    auto *grid = new QGridLayout;
    // This is the same readingOrder that createChildren used, with one caption label per cell, so
    // cells[i] is the slot of captions[i] and cell.index is the index of its field.
    const QVector<ResultCell> cells = readingOrder(m_resultEdits.size());
    for (int i = 0; i < captions.size(); ++i) {
        const ResultCell &cell = cells[i];
        grid->addWidget(captions[i], cell.row, cell.column);
        grid->addWidget(m_resultEdits[cell.index], cell.row, cell.column + 1);
        nameAfterCaption(m_resultEdits[cell.index], captions[i]);
    }

    auto *outer = new QVBoxLayout;
    outer->addLayout(titleRow);
    outer->addLayout(grid);
    outer->setSpacing(15);
    outer->setContentsMargins(0, 0, 0, 0);
    return outer;
}
