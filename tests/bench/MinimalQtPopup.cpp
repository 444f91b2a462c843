// The smallest Qt program that shows a window the way the panel shows: a translucent,
// frameless window that bypasses the window manager. Its cold start is the floor that the
// program's start and hand-over times are read against. With --quit it leaves as soon as the
// window is exposed, for timers that time whole processes.
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>

namespace {

class QuitWhenExposed : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget popup(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popup.setAttribute(Qt::WA_TranslucentBackground);
    popup.resize(300, 300);
    QuitWhenExposed quitter;
    if (argc > 1 && std::strcmp(argv[1], "--quit") == 0) {
        popup.winId();
        popup.windowHandle()->installEventFilter(&quitter);
    }
    popup.show();
    return QApplication::exec();
}
