/*
 * Finds the print-preview library at run time and hands back its entry function. preview caches
 * the first success in a function-local static so later calls skip the search. load tries the
 * folders in order, the program's own folder first and then the installed folder relative to it,
 * and writes into error either what it looked for or why loading failed.
 */
#include "sheetprintlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace SheetPrintLibrary {

SheetPrintPreview preview(QString *error)
{
    static SheetPrintPreview loaded = nullptr;
    // A failed load leaves loaded null, so the next print searches again.
    if (!loaded)
        loaded = load(folders(), error);
    return loaded;
}

QStringList folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir::cleanPath(program + QLatin1Char('/') +
                                     QStringLiteral(CALCSHEET_PRINT_INSTALLED_FOLDER))};
}

QString fileName()
{
    return QStringLiteral(CALCSHEET_PRINT_FILE);
}

SheetPrintPreview load(const QStringList &folders, QString *error)
{
    QStringList tried;
    for (const QString &folder : folders) {
        // Relative folders are skipped.
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QString path = QDir(folder).absoluteFilePath(fileName());
        if (!QFileInfo(path).isFile()) {
            // Missing files are collected only to be named in the error.
            tried << QDir::toNativeSeparators(path);
            continue;
        }
        // Stays loaded for the rest of the process: QLibrary never unloads by itself.
        QLibrary library(path);
        if (!library.load()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                      library.errorString());
            // An existing file that will not load ends the search; later folders are not tried.
            return nullptr;
        }
        const auto function =
            reinterpret_cast<SheetPrintPreview>(library.resolve(SheetPrintPreviewSymbol));
        // A library that loads but lacks the symbol returns null, with a reason.
        if (!function && error)
            *error = QStringLiteral("%1: 版本不符，缺少 %2")
                         .arg(QDir::toNativeSeparators(path),
                              QString::fromLatin1(SheetPrintPreviewSymbol));
        return function;
    }
    if (error)
        *error = tried.isEmpty() ? QStringLiteral("找不到 %1").arg(fileName())
                                 : QStringLiteral("找不到 %1（查找了 %2）")
                                       .arg(fileName(), tried.join(QStringLiteral("、")));
    return nullptr;
}

} // namespace SheetPrintLibrary
