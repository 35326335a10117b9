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

// The grid in reading order. The result index runs down the columns, not
// along the rows: index 1 sits under index 0.
struct ResultCell
{
    int row;
    int column;
    int index;
};

const ResultCell ResultCells[] = {
    {0, 0, 0},
    {0, 2, 2},
    {1, 0, 1},
    {1, 2, 3},
};

} // namespace

PcxCalcResultWidget::PcxCalcResultWidget(QWidget *parent) : QWidget(parent)
{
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
    for (const ResultCell &cell : ResultCells) {
        captionLabels << new QLabel(captions.value(cell.index), this);
        captionLabels.last()->setFont(font);
    }
    for (QLineEdit **edit :
         {&m_pileLengthEdit, &m_pileVolumeEdit, &m_sectionAreaEdit, &m_earthworkVolumeEdit}) {
        *edit = new QLineEdit(this);
        createResultEdit(*edit);
    }

    setLayout(createLayout(captionLabels));
    connect(m_feedbackLabel, &VxClickLabel::clicked, this, &PcxCalcResultWidget::slotExecuteURL);
}

void PcxCalcResultWidget::setResultText(int index, const QString &text)
{
    const std::array<QLineEdit *, 4> edits = resultEdits();
    if (index >= 0 && index < int(edits.size()))
        edits[index]->setText(text);
}

void PcxCalcResultWidget::showCalculation(const Calculation &calculation)
{
    const std::array<QLineEdit *, 4> edits = resultEdits();
    for (int index = 0; index < int(calculation.results.size()); ++index) {
        setResultText(index, calculation.results[size_t(index)].text);
        if (index < int(edits.size()))
            showResultLine(edits[index], calculation.results[size_t(index)]);
    }
}

void PcxCalcResultWidget::clearToolTips()
{
    for (QLineEdit *edit : resultEdits())
        clearResultToolTip(edit);
}

QList<QLineEdit *> PcxCalcResultWidget::resultFields() const
{
    const std::array<QLineEdit *, 4> edits = resultEdits();
    return QList<QLineEdit *>(edits.begin(), edits.end());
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
    const std::array<QLineEdit *, 4> edits = resultEdits();
    for (int i = 0; i < captions.size(); ++i) {
        const ResultCell &cell = ResultCells[i];
        grid->addWidget(captions[i], cell.row, cell.column);
        grid->addWidget(edits[cell.index], cell.row, cell.column + 1);
        nameAfterCaption(edits[cell.index], captions[i]);
    }

    auto *outer = new QVBoxLayout;
    outer->addLayout(titleRow);
    outer->addLayout(grid);
    outer->setSpacing(15);
    outer->setContentsMargins(0, 0, 0, 0);
    return outer;
}

std::array<QLineEdit *, 4> PcxCalcResultWidget::resultEdits() const
{
    return {m_pileLengthEdit, m_pileVolumeEdit, m_sectionAreaEdit, m_earthworkVolumeEdit};
}
