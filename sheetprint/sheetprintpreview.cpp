/*
 * The print library's exported entry point sets up a high-resolution A4 portrait printer and runs
 * a modal print preview over the caller's window. The request's paint function lays out the pages
 * each time the preview asks.
 */
#include "sheetprintrequest.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <type_traits>

extern "C" Q_DECL_EXPORT bool calcsheet_print_preview_v1(const SheetPrintRequest *request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(request->documentName);
    QPrintPreviewDialog preview(&printer, request->parent);
    preview.setWindowTitle(request->windowTitle);
    // Stays true when the preview is closed before any paint; otherwise it holds the latest
    // layout's result.
    bool painted = true;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [request, &painted](QPrinter *device) { painted = request->paint(device); });
    preview.exec();
    return painted;
}

// The program calls it through this type: a change on either side fails the build.
static_assert(std::is_same_v<decltype(&calcsheet_print_preview_v1), SheetPrintPreview>);
