/*
 * Builds one question with its checkbox and three buttons, all laid out in the constructor. A
 * click on a button runs the action handed in for it and changes nothing in the panel itself; the
 * owner sets the question and reads the checkbox through the methods.
 */
#include "files/ReplacePanel.hpp"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace waypointer::linux_platform {

namespace {

constexpr int iconSize = 48;
// Wide enough for the question about a long file name in three or four lines.
constexpr int questionWidth = 380;

QLabel* warningIcon(const QStyle* style) {
    auto* icon = new QLabel;
    icon->setPixmap(style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

}  // namespace

ReplacePanel::ReplacePanel(ReplaceWindow::PanelActions actions)
    : question_(new QLabel), applyAll_(new QCheckBox("Apply to all")) {
    setObjectName("replacePanel");
    question_->setObjectName("question");
    // File names are shown as they are, never read as markup.
    question_->setTextFormat(Qt::PlainText);
    question_->setWordWrap(true);
    // With the width fixed and wrapping on, a longer question adds lines and the panel grows
    // downwards only.
    question_->setFixedWidth(questionWidth);
    applyAll_->setObjectName("applyAll");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyAll_);
    buttons->addStretch();
    auto* content = new QVBoxLayout;
    content->addWidget(question_);
    content->addLayout(buttons);
    // Made with the panel as its parent, this layout gives the widgets of the nested layouts their
    // owner too.
    auto* row = new QHBoxLayout(this);
    row->addWidget(warningIcon(style()), 0, Qt::AlignTop);
    row->addLayout(content);

    buttons->addWidget(addButton("Keep Both", "keepBoth", std::move(actions.keepBoth)));
    buttons->addWidget(addButton("Stop", "stop", std::move(actions.stop)));
    replace_ = addButton("Replace", "replace", std::move(actions.replace));
    buttons->addWidget(replace_);
}

void ReplacePanel::setQuestion(const std::string& text) {
    question_->setText(QString::fromStdString(text));
}

void ReplacePanel::setApplyAllHidden(bool hidden) {
    applyAll_->setHidden(hidden);
}

// Reads the box even while it is hidden: hiding it does not clear the tick.
bool ReplacePanel::isApplyAllOn() const {
    return applyAll_->isChecked();
}

QPushButton* ReplacePanel::addButton(const QString& title, const QString& name,
                                     std::function<void()> action) {
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function throws, so a button without an action does nothing
        // instead.
        if (action) {
            action();
        }
    });
    return button;
}

}  // namespace waypointer::linux_platform
