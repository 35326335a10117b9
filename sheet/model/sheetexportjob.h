#pragma once

#include "sheet/model/sheetrow.h"
#include "sheet/model/sheetsignature.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

enum class SheetExportFormat
{
    Xlsx,
    Csv,
    Pdf
};

// What is to be written: the rows, or a source of them, and where.
struct SheetExportJob
{
    QVector<SheetRow> rows; // one project's rows
    QString projectName;    // "<工程名称>", for the PDF's title and the workbook
    SheetSignature signature;
    // The 部位 lines over their items and the 小计 under them, as the window
    // shows them: the project's 部位 in order.
    bool sectionLines = false;
    QVector<SheetSection> sections;
    bool summaryBySection = false; // the 汇总 per 部位, 项目 and 单位
    QString path;
    SheetExportFormat format = SheetExportFormat::Xlsx;
    // Called now and then; returning false cancels (the target is left untouched).
    std::function<bool(qint64 done, qint64 total)> progress;
    // Instead of rows, for a large sheet: the rows a slice at a time, an empty
    // slice at the end, so that they never all sit in memory (CSV and XLSX;
    // a PDF takes them all). rowCount is then their number, for progress.
    std::function<QVector<SheetRow>()> nextRows;
    qint64 rowCount = 0;
    // Asked after the last slice: why the slices ended early (a read error),
    // empty when every row was given. A file is never written from part.
    std::function<QString()> readFailure;
};

struct SheetExportReport
{
    bool ok = false;
    QString error;        // why it failed, for the user
    QStringList warnings; // what was written but not as it is in the 计算书
    int rows = 0;         // rows written
};
