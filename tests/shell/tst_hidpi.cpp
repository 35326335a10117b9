#include "hidpi.h"
#include "startup.h"

#include <QApplication>
#include <QtTest>

// Runs as on a 200 % screen: the scale factor is set before the application.
class TestHiDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picksTwiceSizeDrawing();
    void fallsBackToPlainDrawing();
};

void TestHiDpi::picksTwiceSizeDrawing()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    const QPixmap cross = loadDrawing(QStringLiteral(":/Resource/close"));
    QCOMPARE(cross.size(), QSize(22, 22));
    QCOMPARE(cross.devicePixelRatio(), 2.0);
}

void TestHiDpi::fallsBackToPlainDrawing()
{
    QPixmap plain(5, 5);
    plain.fill(Qt::red);
    const QString path = QDir::temp().filePath(QStringLiteral("tst_hidpi_plain.png"));
    QVERIFY(plain.save(path));
    const QPixmap loaded = loadDrawing(path);
    QCOMPARE(loaded.size(), QSize(5, 5));
    QFile::remove(path);
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    prepareApplication();
    Q_INIT_RESOURCE(shellresources);
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
