#pragma once

#include <QDialog>
#include <string>

namespace waypointer::linux_platform {

// An alert shown as a window of its own, for desktops where no notification server shows it:
// the program's icon, the title as the window's title and first line, the message below it
// (selectable, so a command or path in it can be copied) and Close, the default button.
// Escape closes it as well; once closed it is gone.
class QtAlertWindow : public QDialog {
    Q_OBJECT

public:
    QtAlertWindow(const std::string& title, const std::string& message);

    bool shows(const std::string& title, const std::string& message) const;

private:
    std::string title_;
    std::string message_;
};

}  // namespace waypointer::linux_platform
