#pragma once

#include <QCloseEvent>
#include <functional>

#include "platform/PermissionWindow.hpp"
#include "shell/QtTopLevelWindow.hpp"

class QLineEdit;

namespace waypointer::linux_platform {

// Explains why an access is needed and how to grant it: the steps, and the command that
// grants it with a button that copies it, since only the user may run it. Titled with what it
// asks for; a window the user may close has a Close button and says what closing leaves.
class QtPermissionWindow : public QtTopLevelWindow, public PermissionWindow {
public:
    QtPermissionWindow(const PermissionRequest& request, const GrantSteps& steps,
                       std::function<void()> closedByUser);

    void showWindow() override;
    void closeWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void lay(const PermissionRequest& request, const GrantSteps& steps);
    QWidget* commandRow(const QString& command);

    CloseBehavior closeBehavior_;
    std::function<void()> closedByUser_;
    bool closingItself_ = false;
};

}  // namespace waypointer::linux_platform
