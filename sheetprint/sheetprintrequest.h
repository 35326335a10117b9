#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// What the 计算书 window hands to the print library (sheetprint/), which it
// loads on the first 打印… so that Qt Print Support stays off the start-up
// path. Only Qt types cross: the document is laid out by the caller's code.
struct SheetPrintRequest
{
    QWidget *parent = nullptr;
    QString documentName;
    QString windowTitle;
    // Lays the document out on the printer the preview shows; false when it cannot.
    std::function<bool(QPagedPaintDevice *)> paint;
};

// The library's one entry point: shows the print preview and returns when it
// is closed; false when a page could not be laid out. A changed request takes
// a new name, so an older library beside a newer program is refused, not called.
using SheetPrintPreview = bool (*)(const SheetPrintRequest *request);
inline constexpr char SheetPrintPreviewSymbol[] = "calcsheet_print_preview_v1";
