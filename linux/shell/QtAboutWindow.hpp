#pragma once

#include <QCheckBox>
#include <QLabel>

#include "platform/AboutWindow.hpp"
#include "shell/QtShellWindow.hpp"

namespace waypointer::linux_platform {

// The program's name and icon, its version and copyright, and the update controls.
class QtAboutWindow : public QtShellWindow<AboutWindow> {
public:
    QtAboutWindow();

    void setActions(Actions actions) override;
    void setVersionText(const std::string& text) override;
    void setCopyrightText(const std::string& text) override;
    void setAutomaticChecksState(bool on) override;

private:
    QLabel* version_;
    QLabel* copyright_;
    QCheckBox* automaticChecks_;
    Actions actions_;
};

}  // namespace waypointer::linux_platform
