// LD_PRELOAD this into a Qt program: it quits once the first top-level window
// has been exposed and painted, so a profile covers start-up only:
//   QT_QPA_PLATFORM=offscreen LD_PRELOAD=bench-build/libquitaftershow.so
//   valgrind --tool=callgrind build-release/bin/Pilecalc       (one command line)

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

namespace {

class QuitAfterExpose : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow *>(watched)->isTopLevel()) {
            m_done = true;
            // Queued, so the paint that this expose triggers is still counted.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_done = false;
};

void install()
{
    qApp->installEventFilter(new QuitAfterExpose(qApp));
}

} // namespace

// Runs while the application object is being built, before main() creates any window.
Q_COREAPP_STARTUP_FUNCTION(install)
