#include "insulcoatbody.h"

#include "fieldsetup.h"
#include "fonthelper.h"
#include "insulcoatfittingwidget.h"
#include "insulcoathavcwidget.h"
#include "insulcoatpagesetup.h"
#include "insulcoatpipelinewidget.h"
#include "navigationlook.h"
#include "sharedconstants.h"
#include "vxclicklabel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

static constexpr QSize SelectLabelSize(105, 35);
static constexpr QSize UnderlineBarSize(80, 2);
static constexpr int SeparatorWidth = 400;
static constexpr int PageStackHeight = 348;
static constexpr int DuctPage = 1;

static QFont bodyFont(int pixelSize)
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(pixelSize);
    return font;
}

InsulcoatBody::InsulcoatBody(QWidget *parent) : QWidget(parent)
{
    selectLabel0 = createSelectLabel(QStringLiteral("管道刷油绝热"));
    selectLabel1 = createSelectLabel(QStringLiteral("暖通刷油绝热"));
    underlineBar0 = createUnderlineBar();
    underlineBar1 = createUnderlineBar();
    connect(selectLabel0, &VxClickLabel::clicked, this, &InsulcoatBody::slotSelectIndex);
    connect(selectLabel1, &VxClickLabel::clicked, this, &InsulcoatBody::slotSelectIndex);

    noteLabel = createNoteLabel();
    selectLabel2 = createSelectLabel(QStringLiteral("管件刷油绝热"));
    underlineBar2 = createUnderlineBar();
    connect(selectLabel2, &VxClickLabel::clicked, this, &InsulcoatBody::slotSelectIndex);

    pageStack = new QStackedWidget(this);
    pageStack->setFixedHeight(PageStackHeight);
    pipePage = new InsulcoatPipelineWidget(this);
    ductPage = new InsulcoatHavcWidget(this);
    fittingPage = new InsulcoatFittingWidget(this);
    pageStack->addWidget(pipePage);
    pageStack->addWidget(ductPage);
    pageStack->addWidget(fittingPage);

    setLayout(createLayout());
    select(0);
    setStyleSheet(QStringLiteral("background-color:rgb(255, 255, 255)"));
}

void InsulcoatBody::slotSelectIndex()
{
    // A call from anything but a select label has no entry to select.
    const QObject *entry = sender();
    if (entry && entry == selectLabel0)
        select(0);
    else if (entry && entry == selectLabel1)
        select(1);
    else if (entry && entry == selectLabel2)
        select(2);
}

VxClickLabel *InsulcoatBody::createSelectLabel(const QString &text)
{
    auto *label = new VxClickLabel(this);
    label->setObjectName(QStringLiteral("selectLabel"));
    label->setFixedSize(SelectLabelSize);
    label->setText(text);
    label->setFont(bodyFont(Style::EntryPixelSize));
    return label;
}

QLabel *InsulcoatBody::createUnderlineBar()
{
    auto *bar = new QLabel(this);
    bar->setFixedSize(UnderlineBarSize);
    return bar;
}

QLabel *InsulcoatBody::createNoteLabel()
{
    // GB 50856-2013 is the measurement code whose coefficients the formulas use.
    auto *note = new QLabel(this);
    note->setFont(bodyFont(Style::NotePixelSize));
    note->setStyleSheet(QStringLiteral("color:rgb(153, 153, 153)"));
    note->setText(QStringLiteral("注：本数据计算依据《GB50856-2013 通用安装工程工程量计算规范》"));
    return note;
}

QLayout *InsulcoatBody::createLayout()
{
    auto *navigationRow = new QHBoxLayout;
    const std::pair<VxClickLabel *, QLabel *> entries[] = {{selectLabel0, underlineBar0},
                                                           {selectLabel1, underlineBar1},
                                                           {selectLabel2, underlineBar2}};
    for (const auto &[label, bar] : entries) {
        auto *column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(bar);
        column->setSpacing(3);
        column->setContentsMargins(0, 0, 0, 0);
        navigationRow->addLayout(column);
    }
    navigationRow->addStretch(0);
    navigationRow->setSpacing(25);
    // A negative margin of a nested layout counts as none.
    navigationRow->setContentsMargins(10, 5, 0, -1);

    QFrame *separator = createSeparator(this, SeparatorWidth);
    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(separator);
    separatorRow->setSpacing(0);
    separatorRow->setContentsMargins(10, 0, 10, 0);

    auto *mainLayout = new QVBoxLayout;
    mainLayout->addLayout(navigationRow);
    mainLayout->addLayout(separatorRow);
    mainLayout->addWidget(pageStack);
    mainLayout->addWidget(noteLabel);
    mainLayout->addStretch(0);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(10, 0, 10, 10);
    return mainLayout;
}

void InsulcoatBody::select(int index)
{
    applyEntryLook(selectLabel0, underlineBar0, index == 0);
    applyEntryLook(selectLabel1, underlineBar1, index == 1);
    applyEntryLook(selectLabel2, underlineBar2, index == 2);
    pageStack->setCurrentIndex(index);
    // The pipes and the fittings are measured after the code the note names.
    noteLabel->setVisible(index != DuctPage);
}
