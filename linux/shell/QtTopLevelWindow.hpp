#pragma once

#include <QKeyEvent>
#include <QWidget>

namespace waypointer::linux_platform {

// What every ordinary window of the program does as desktop users expect: it carries the
// program's icon, Escape and Ctrl+W close it, screen readers meet it as a frame, and showing it
// again brings it back to the current workspace, restored from minimised and with the focus.
class QtTopLevelWindow : public QWidget {
public:
    QtTopLevelWindow();

    // Shows the window in front of the others with the keyboard focus.
    void bringForward();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace waypointer::linux_platform
