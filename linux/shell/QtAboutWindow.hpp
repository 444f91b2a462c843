#pragma once

#include <QCheckBox>
#include <QLabel>

#include "platform/AboutWindow.hpp"
#include "shell/QtShellWindow.hpp"

namespace waypointer::linux_platform {

// The program's name and icon, its version, copyright, web page and licence, the update
// controls and a Close button.
class QtAboutWindow : public QtShellWindow<AboutWindow> {
public:
    QtAboutWindow();

    void setActions(Actions actions) override;
    void setVersionText(const std::string& text) override;
    void setCopyrightText(const std::string& text) override;
    void setWebsite(const std::string& address) override;
    void setAutomaticChecksState(bool on) override;

private:
    void openWebsite(const QString& address);

    QLabel* version_;
    QLabel* copyright_;
    QLabel* licence_;
    QLabel* website_;
    QCheckBox* automaticChecks_;
    Actions actions_;
};

}  // namespace waypointer::linux_platform
