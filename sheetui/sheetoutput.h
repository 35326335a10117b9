#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class SheetStore;
class SheetTableModel;
struct SheetExportJob;

// What leaves the 计算书 window as a document: 导出… to XLSX, CSV or PDF and
// 打印… through Qt's print preview (a library loaded on the first print,
// sheetprintlibrary.h), of the current project with its signature names.
// Long work shows its progress after half a second.
class SheetOutput : public QObject
{
    Q_OBJECT

public:
    using SaveFileName =
        std::function<QString(QWidget *parent, const QString &caption, const QString &file,
                              const QString &filters, QString *selectedFilter)>;

    SheetOutput(SheetStore *store, SheetTableModel *model, const QString &programTitle,
                QWidget *window);

    // Test seam: stands in for QFileDialog::getSaveFileName; null restores it.
    static void setSaveFileName(SaveFileName function);

    static QString xlsxFilter();
    static QString csvFilter();
    static QString pdfFilter();

    // The 汇总 of what leaves the window is grouped as its own 汇总 is.
    void setSummaryBySection(std::function<bool()> bySection) { m_bySection = bySection; }

Q_SIGNALS:
    void message(const QString &text);

public Q_SLOTS:
    void exportSheet();
    void print();

private:
    SheetExportJob job() const;
    QString suggestedPath(const QString &filter) const;
    void write(SheetExportJob job);

    SheetStore *m_store;
    SheetTableModel *m_model;
    QString m_programTitle;
    QWidget *m_window;
    std::function<bool()> m_bySection;
};
