#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/ReplaceWindow.hpp"

namespace waypointer::linux_platform {

// One panel of the replace window: a warning picture beside the question and what it says of
// the two items, the "Apply to all" checkbox and the buttons Keep Both, Merge (shown when the
// question offers it), Stop and Replace, each calling its action. Laid out from its text and
// the font: the labels wrap, and never get narrower than their longest word.
class ReplacePanel : public QWidget {
public:
    explicit ReplacePanel(ReplaceWindow::PanelActions actions);

    void setQuestion(const ReplaceWindow::Question& question);
    void setApplyAllHidden(bool hidden);
    bool isApplyAllOn() const;
    // The button of the question's default answer.
    QPushButton* defaultButton() const { return default_; }
    void stop() const;

private:
    QPushButton* addButton(const QString& title, const QString& name, std::function<void()> action);

    ReplaceWindow::PanelActions actions_;
    QLabel* question_;
    QLabel* details_;
    QCheckBox* applyAll_;
    QPushButton* keepBoth_ = nullptr;
    QPushButton* merge_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* default_ = nullptr;
};

}  // namespace waypointer::linux_platform
