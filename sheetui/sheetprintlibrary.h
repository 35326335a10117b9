#pragma once

#include "sheetprintrequest.h"

#include <QStringList>

// The print library (sheetprint/), loaded on the first 打印… instead of with
// the program. It is looked for only by its full path, beside the program
// (the build tree, Windows) or in the install's own library folder: never
// through the current directory, the library search path or the environment,
// so no file dropped there is run in its place.
namespace SheetPrintLibrary {

// The preview, or null with *error naming the library and why it failed.
// A failure is tried again on the next call: the file may be restored meanwhile.
SheetPrintPreview preview(QString *error);

// The folders looked in, in order.
QStringList folders();
QString fileName();

// Test seam: loads from these folders only; absolute paths, others are skipped.
SheetPrintPreview load(const QStringList &folders, QString *error);

} // namespace SheetPrintLibrary
