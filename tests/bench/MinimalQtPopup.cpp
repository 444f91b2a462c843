// The smallest Qt program that shows a window the way the panel shows: a translucent,
// frameless window that bypasses the window manager. Its cold start is the floor that the
// program's start and hand-over times are read against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget popup(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popup.setAttribute(Qt::WA_TranslucentBackground);
    popup.resize(300, 300);
    popup.show();
    return QApplication::exec();
}
