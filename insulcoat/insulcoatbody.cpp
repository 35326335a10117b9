/*
 * Builds the painting calculator's client area: a navigation row of three select entries over a
 * stack of pipe, duct and fitting pages, then a separator and the standard's note. showEntryPage
 * switches the stack, hides the note on the duct page and emits kindShown for the kind that page
 * now computes. A kind chosen in a page's own selector is passed on as kindShown only while that
 * page is the one shown. openKind finds the page that holds a kind, lets it fill its fields, and
 * only then selects that page's entry.
 */
#include "insulcoatbody.h"

#include "fieldsetup.h"
#include "fonthelper.h"
#include "insulcoatfittingwidget.h"
#include "insulcoathavcwidget.h"
#include "insulcoatpagesetup.h"
#include "insulcoatpipelinewidget.h"
#include "style.h"
#include "vxclicklabel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

static constexpr QSize SelectLabelSize(105, 35);
static constexpr int UnderlineBarWidth = 80;
static constexpr int SeparatorWidth = 400;
static constexpr int PageStackHeight = 348;
// The stack index of ductPage, the second page added below; it must follow the order of addWidget.
static constexpr int DuctPage = 1;

static QFont bodyFont(int pixelSize)
{
    QFont font = FontHelper::createFont(Style::BasePointSize, -1, PreferredFontFamily);
    font.setPixelSize(pixelSize);
    return font;
}

InsulcoatBody::InsulcoatBody(QWidget *parent) : NavigationBody(parent)
{
    // Entries are added in the stack's page order, so entry k stands for page k, which openKind
    // relies on when it selects by page index.
    addSelectEntry(QStringLiteral("管道刷油绝热"));
    addSelectEntry(QStringLiteral("暖通刷油绝热"));
    noteLabel = createNoteLabel();
    addSelectEntry(QStringLiteral("管件刷油绝热"));

    pageStack = new QStackedWidget(this);
    pageStack->setFixedHeight(PageStackHeight);
    pipePage = new InsulcoatPipelineWidget(this);
    ductPage = new InsulcoatHavcWidget(this);
    fittingPage = new InsulcoatFittingWidget(this);
    pageStack->addWidget(pipePage);
    pageStack->addWidget(ductPage);
    pageStack->addWidget(fittingPage);
    // Each page's kindChosen is checked against the current page when it arrives, so a page filled
    // by openKind before it is shown does not announce its kind twice.
    for (int k = 0; k < pageStack->count(); ++k) {
        InsulcoatKindPage *kindPage = page(k);
        connect(kindPage, &InsulcoatKindPage::kindChosen, this,
                [this, kindPage](const QString &id) {
                    // Only openKind sets a page out of sight, and selecting
                    // its entry then tells.
                    if (pageStack->currentWidget() == kindPage)
                        Q_EMIT kindShown(id);
                });
    }

    setLayout(createLayout());
    fitNavigationRow();
    // Runs after the layout and pages exist, so the pipe page is the one shown at start.
    selectEntry(0);
    setStyleSheet(QStringLiteral("background-color:rgb(255, 255, 255)"));
}

InsulcoatKindPage *InsulcoatBody::page(int index) const
{
    return qobject_cast<InsulcoatKindPage *>(pageStack->widget(index));
}

// A linear search over the pages in stack order: the first page that claims the kind wins, and -1
// means no page does.
int InsulcoatBody::pageOf(const QString &kindId) const
{
    for (int k = 0; k < pageStack->count(); ++k) {
        if (page(k)->hasKind(kindId))
            return k;
    }
    return -1;
}

bool InsulcoatBody::hasKind(const QString &kindId) const
{
    return pageOf(kindId) >= 0;
}

// The page fills its fields first, and the entry is selected only when that succeeds, so a refused
// open leaves the shown page as it was.
bool InsulcoatBody::openKind(const QString &kindId, const QStringList &inputTexts)
{
    const int index = pageOf(kindId);
    if (index < 0 || !page(index)->showKind(kindId, inputTexts))
        return false;
    selectEntry(index);
    return true;
}

void InsulcoatBody::slotSelectIndex()
{
    // A call from anything but a select label has no entry to select.
    selectEntry(entryOf(sender()));
}

// Every entry gets the same label size and underline width. A click goes to slotSelectIndex, which
// finds the entry's index from the sender.
void InsulcoatBody::addSelectEntry(const QString &text)
{
    EntryShape shape;
    shape.labelSize = SelectLabelSize;
    shape.barWidth = UnderlineBarWidth;
    VxClickLabel *label = addEntry(text, shape);
    connect(label, &VxClickLabel::clicked, this, &InsulcoatBody::slotSelectIndex);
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
    // The navigation row already holds the entry labels; the stretch keeps them packed to the
    // left.
    QHBoxLayout *row = navigationRow();
    row->addStretch(0);
    row->setSpacing(25);
    // A negative margin of a nested layout counts as none.
    row->setContentsMargins(10, 5, 0, -1);

    QFrame *separator = createSeparator(this, SeparatorWidth);
    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(separator);
    separatorRow->setSpacing(0);
    separatorRow->setContentsMargins(10, 0, 10, 0);

    auto *mainLayout = new QVBoxLayout;
    mainLayout->addLayout(row);
    mainLayout->addLayout(separatorRow);
    mainLayout->addWidget(pageStack);
    mainLayout->addWidget(noteLabel);
    mainLayout->addStretch(0);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(10, 0, 10, 10);
    return mainLayout;
}

// For the fitting page, kindId is the selector's current fitting, so kindShown names the exact
// kind on screen.
void InsulcoatBody::showEntryPage(int index)
{
    pageStack->setCurrentIndex(index);
    // The pipes and the fittings are measured after the code the note names.
    noteLabel->setVisible(index != DuctPage);
    Q_EMIT kindShown(page(index)->kindId());
}
