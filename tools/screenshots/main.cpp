// Usage: screenshooter OUTPUT_FOLDER [SUFFIX]
// Builds each window, selects a page, types a worked example, calculates and
// grabs the window's area from the X server, so the PNG shows exactly what a
// user sees (including the shadow, where a compositor runs).

#include "insulcoatmainwindow.h"
#include "pcxmainwidget.h"
#include "startup.h"
#include "vxclicklabel.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextStream>

namespace {

struct Shot
{
    bool pile;
    int entry;
    QStringList inputs; // in the order the page creates its fields
    QString file;
};

const QList<Shot> Shots{
    {true, 0, {"2", "10", "0.5", "0.4", "0.5"}, "pilecalc-rectangular"},
    {true, 1, {"3", "12", "0.5", "0.8"}, "pilecalc-circular"},
    {true, 2, {"2", "8", "0.3", "1"}, "pilecalc-ball-bottom"},
    {true, 3, {"1", "6", "1", "0.5", "0.3", "1", "1.6"}, "pilecalc-well-pile-1"},
    {true, 4, {"2", "8", "1.2", "0.6", "0.5", "1.2", "2"}, "pilecalc-well-pile-2"},
    {false, 0, {"219", "50", "100"}, "insulcoat-pipe"},
    // Side a, thickness, side b, length: the duct page creates thickness second.
    {false, 1, {"1000", "50", "500", "20"}, "insulcoat-duct"},
};

bool take(const Shot &shot, const QDir &out, const QString &suffix)
{
    QScopedPointer<QWidget> window(shot.pile ? static_cast<QWidget *>(new PcxMainWidget)
                                             : new InsulcoatMainWindow);
    window->move(24, 24);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.data()))
        return false;
    const auto entries = window->findChildren<VxClickLabel *>(QStringLiteral("selectLabel"));
    Q_EMIT entries.at(shot.entry)->clicked();
    QWidget *page = window->findChild<QStackedWidget *>()->currentWidget();
    int i = 0;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly())
            edit->setText(shot.inputs.value(i++));
    }
    page->findChild<QPushButton *>(QStringLiteral("calcButton"))->click();
    QTest::qWait(400); // let the server and the compositor catch up
    const QRect area = window->frameGeometry().adjusted(-12, -12, 12, 12);
    const QPixmap pixels =
        window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return pixels.save(out.filePath(shot.file + suffix + QStringLiteral(".png")), "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2) {
        err << "usage: screenshooter OUTPUT_FOLDER [SUFFIX]\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Shot &shot : Shots) {
        if (!take(shot, out, suffix)) {
            err << "could not take " << shot.file << "\n";
            return 1;
        }
    }
    return 0;
}
