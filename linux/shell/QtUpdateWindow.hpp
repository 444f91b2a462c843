#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/UpdateWindow.hpp"

namespace waypointer::linux_platform {

// Tells what an update check found, with a button that opens the download page in the web
// browser when there is a new release. It stands over the window the check was asked from.
class QtUpdateWindow : public QDialog, public UpdateWindow {
public:
    QtUpdateWindow();

    void show(const UpdateReport& report) override;

private:
    void openDownloadPage();

    QLabel* headline_;
    QLabel* details_;
    QLabel* problem_;
    QPushButton* download_;
    QPushButton* close_;
    QString page_;
};

}  // namespace waypointer::linux_platform
