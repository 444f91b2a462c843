/*
 * Shows an alert in a message box, blocks the caller until it closes, and returns the chosen
 * button's position in alert.buttons.
 */
#include "shell/QtModalAlerts.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace waypointer::linux_platform {

std::optional<std::size_t> QtModalAlerts::runModal(const ModalAlert& alert) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(alert.messageText),
                    QString::fromStdString(alert.messageText));
    box.setInformativeText(QString::fromStdString(alert.informativeText));
    // Buttons without a rejecting role, so that no answer is given by Escape alone.
    std::vector<QPushButton*> buttons;
    for (const std::string& title : alert.buttons) {
        buttons.push_back(box.addButton(QString::fromStdString(title), QMessageBox::ActionRole));
    }
    // Enter presses the first button. If the alert names none, the message box adds an OK button
    // itself, which is not in `buttons`, so the result is nullopt.
    if (!buttons.empty()) {
        box.setDefaultButton(buttons.front());
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // With "Keep" and "Delete", pressing "Delete" matches buttons[1] and returns 1.
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        if (box.clickedButton() == buttons[index]) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace waypointer::linux_platform
