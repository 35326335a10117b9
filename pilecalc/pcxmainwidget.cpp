/*
 * Builds the pile calculator's frame window: it installs the title bar and the body, turns the
 * body's resize requests into frame sizes, and attaches a 计算书 that opens kept items through the
 * body's pages and hears which kind is shown.
 */
#include "pcxmainwidget.h"

#include "calcsheet.h"
#include "pcxbody.h"
#include "pcxtitle.h"
#include "programnames.h"
#include "sheetattachment.h"

static void initPileResources()
{
    Q_INIT_RESOURCE(pileresources);
}

PcxMainWidget::PcxMainWidget(QWidget *parent) : FrameWindow(titleText(), parent)
{
    // The resources are registered before the body builds its pages.
    initPileResources();
    m_title = new PcxTitle(this);
    m_body = new PcxBody(this);
    installChildren(m_title, m_body);
    connect(m_body, &PcxBody::signleResizeWidget, this, &PcxMainWidget::slotRsizeWidget);
    m_sheet = attachCalcSheet(this, m_title, ProgramNames::pilecalc().title);
    m_sheet->setPageOpener(m_body);
    connect(m_body, &PcxBody::kindShown, m_sheet, &CalcSheet::kindShown);
}

QString PcxMainWidget::titleText()
{
    return ProgramNames::pilecalc().title;
}

void PcxMainWidget::slotRsizeWidget(int nWidget, int nHeight)
{
    setFrameSize(nWidget, nHeight);
}
