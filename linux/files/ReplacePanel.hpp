#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/ReplaceWindow.hpp"

namespace waypointer::linux_platform {

// One panel of the replace window: a warning icon beside the question, the "Apply to all"
// checkbox and the buttons Keep Both, Stop and Replace, each calling its action.
class ReplacePanel : public QWidget {
public:
    explicit ReplacePanel(ReplaceWindow::PanelActions actions);

    void setQuestion(const std::string& text);
    void setApplyAllHidden(bool hidden);
    bool isApplyAllOn() const;
    QPushButton* replaceButton() const { return replace_; }

private:
    QPushButton* addButton(const QString& title, const QString& name, std::function<void()> action);

    QLabel* question_;
    QCheckBox* applyAll_;
    QPushButton* replace_ = nullptr;
};

}  // namespace waypointer::linux_platform
