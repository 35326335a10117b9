/*
 * Builds the Insulcoat main window. It installs a title bar and a body into the frame, then
 * attaches a calculation sheet under the title. The body is what the sheet uses to open pages, and
 * the sheet learns from the body's kindShown signal which kind is on show.
 */
#include "insulcoatmainwindow.h"

#include "calcsheet.h"
#include "insulcoatbody.h"
#include "insulcoattitle.h"
#include "programnames.h"
#include "sheetattachment.h"

static void initInsulcoatResources()
{
    Q_INIT_RESOURCE(insulcoatresources);
}

InsulcoatMainWindow::InsulcoatMainWindow(QWidget *parent) : FrameWindow(titleText(), parent)
{
    initInsulcoatResources();
    title = new InsulcoatTitle(this);
    body = new InsulcoatBody(this);
    installChildren(title, body);
    sheet = attachCalcSheet(this, title, ProgramNames::insulcoat().title);
    sheet->setPageOpener(body);
    connect(body, &InsulcoatBody::kindShown, sheet, &CalcSheet::kindShown);
}

QString InsulcoatMainWindow::titleText()
{
    return ProgramNames::insulcoat().title;
}
