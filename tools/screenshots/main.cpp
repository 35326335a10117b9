// Usage: screenshooter OUTPUT_FOLDER [SUFFIX]
// For every described kind, builds its window, selects its page (and choice),
// types its worked example, calculates and grabs the window's area from the X
// server, so the PNG shows exactly what a user sees (including the shadow,
// where a compositor runs).

#include "calcsheet.h"
#include "insulcoatkinds.h"
#include "insulcoatmainwindow.h"
#include "pcxmainwidget.h"
#include "pilekinds.h"
#include "sheet/model/sheetsummary.h"
#include "sheet/store/sheetstore.h"
#include "sheetoutput.h"
#include "sheetsummaryview.h"
#include "sheettablemodel.h"
#include "sheetwindow.h"
#include "startup.h"
#include "vxclicklabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// A window's kinds in the order its entries and selectors show them: one per
// entry, or one per choice where a page has a selector.
struct Program
{
    QString applicationName; // whose 计算书 the calculations go to
    QString file;
    QWidget *(*create)();
    const std::vector<const KindDescription *> &kinds;
};

template <class Window> QWidget *createWindow()
{
    return new Window;
}

// Types the kind's worked example into the page's fields, found by the
// caption each is named after (the duct page's Tab order is not its row order).
void typeExample(QWidget *page, const KindDescription &kind)
{
    for (size_t i = 0; i < kind.inputs.size(); ++i) {
        QString caption = kind.inputs[i].caption;
        caption.chop(1); // the colon
        for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
            if (!edit->isReadOnly() && edit->accessibleName() == caption)
                edit->setText(kind.example.value(int(i)));
        }
    }
}

// The window's area as the X server shows it, with room for the shadow.
bool grab(QWidget *window, const QDir &out, const QString &file)
{
    QTest::qWait(400); // let the server and the compositor catch up
    const QRect area = window->frameGeometry().adjusted(-12, -12, 12, 12);
    const QPixmap pixels =
        window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return pixels.save(out.filePath(file + QStringLiteral(".png")), "PNG");
}

bool take(const Program &program, const QDir &out, const QString &suffix)
{
    QCoreApplication::setApplicationName(program.applicationName);
    size_t next = 0;
    for (int entry = 0; next < program.kinds.size(); ++entry) {
        QScopedPointer<QWidget> window(program.create());
        window->move(24, 24);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.data()))
            return false;
        const auto entries = window->findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
        Q_EMIT entries.at(entry)->clicked();
        QWidget *page = window->findChild<QStackedWidget *>()->currentWidget();
        auto *selector = page->findChild<QComboBox *>();
        const int choices = selector ? selector->count() : 1;
        for (int choice = 0; choice < choices; ++choice) {
            const KindDescription &kind = *program.kinds.at(next++);
            if (selector)
                selector->setCurrentIndex(choice);
            typeExample(page, kind);
            page->findChild<QPushButton *>(QStringLiteral("calcButton"))->click();
            if (!grab(window.data(), out, program.file + QLatin1Char('-') + kind.id + suffix))
                return false;
        }
    }
    return true;
}

// The worked examples split over two 部位 of a building, with the signature
// block filled and the 小计 shown, as an estimator hands a take-off in.
void arrangeSheet(SheetWindow *sheet, SheetStore *store)
{
    const qint64 project = store->currentProject();
    store->renameProject(project, QStringLiteral("幸福小区 3#楼"));
    store->renameSection(store->currentSection(), QStringLiteral("3#楼 承台 CT1"));
    const qint64 second =
        store->createSection(project, QStringLiteral("3#楼 承台 CT2"), store->currentSection());
    QVector<qint64> later;
    for (const SheetRow &row : store->rows(project)) {
        if (row.itemNumber > 4 && !later.contains(row.itemId))
            later << row.itemId;
    }
    store->moveItems(later, second);
    const QList<QPair<const char *, QString>> names{
        {"organisationEdit", QStringLiteral("某某工程造价咨询有限公司")},
        {"preparerEdit", QStringLiteral("张工")},
        {"checkerEdit", QStringLiteral("李工")}};
    for (const auto &[name, text] : names) {
        auto *field = sheet->findChild<QLineEdit *>(QLatin1String(name));
        field->setText(text);
        field->setModified(true);
        Q_EMIT field->editingFinished();
    }
    sheet->findChild<QCheckBox *>(QStringLiteral("sheetSubtotals"))->setChecked(true);
    sheet->model()->finishLoading();
}

// The 计算书 as a PDF, for scripts/screenshots.sh to render its pages.
bool exportPdf(SheetWindow *sheet, const QString &path)
{
    SheetOutput::setSaveFileName([path](QWidget *, const QString &, const QString &,
                                        const QString &, QString *) { return path; });
    sheet->exportSheet();
    SheetOutput::setSaveFileName(nullptr);
    return QTest::qWaitFor([&path] { return QFileInfo::exists(path); }, 20000);
}

// The pile calculator's 计算书 after the worked examples above, opened from
// its title bar at the size it picks for itself; its 明细 and its 汇总, and
// once (without a suffix) its PDF.
bool takeSheet(const QDir &out, const QString &suffix)
{
    QCoreApplication::setApplicationName(QStringLiteral("Pilecalc"));
    PcxMainWidget window;
    window.move(24, 24);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    Q_EMIT window.findChild<VxClickLabel *>(QStringLiteral("sheetLabel"))->clicked();
    auto *calcSheet = window.findChild<CalcSheet *>();
    SheetWindow *sheet = calcSheet ? calcSheet->window() : nullptr;
    if (!sheet || !QTest::qWaitForWindowExposed(sheet))
        return false;
    arrangeSheet(sheet, calcSheet->store());
    sheet->move(40, 40);
    sheet->table()->selectRow(sheet->model()->rowCount() - 2);
    if (!grab(sheet, out, QStringLiteral("sheet-window") + suffix))
        return false;
    sheet->tabs()->setCurrentWidget(sheet->summary());
    if (!grab(sheet, out, QStringLiteral("sheet-window-summary") + suffix))
        return false;
    return !suffix.isEmpty() ||
           exportPdf(sheet, out.filePath(QStringLiteral("sheet-document.pdf")));
}

} // namespace

int main(int argc, char *argv[])
{
    // A 计算书 of this run alone, never the user's own.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // The 汇总 adds up what a bill adds up, as both programs' do.
    SheetTotalling::describeKinds(PileKinds::all());
    SheetTotalling::describeKinds(InsulcoatKinds::all());
    prepareApplication();
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "usage: screenshooter OUTPUT_FOLDER [SUFFIX]\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const Program programs[] = {
        {QStringLiteral("Pilecalc"), QStringLiteral("pilecalc"), &createWindow<PcxMainWidget>,
         PileKinds::all()},
        {QStringLiteral("Insulcoat"), QStringLiteral("insulcoat"),
         &createWindow<InsulcoatMainWindow>, InsulcoatKinds::all()},
    };
    for (const Program &program : programs) {
        if (!take(program, out, suffix)) {
            err << "could not take the screenshots of " << program.file << "\n";
            return 1;
        }
    }
    if (!takeSheet(out, suffix)) {
        err << "could not take the screenshot of the 计算书\n";
        return 1;
    }
    return 0;
}
