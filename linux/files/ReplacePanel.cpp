/*
 * Builds one question with a warning icon, two text labels, a checkbox and four answer buttons,
 * each wired to an action given at construction. `setQuestion` fills in the texts, shows or hides
 * Merge and records which button is the default. Making that button the dialog's default and
 * focusing it is left to the window, which has to do so after the question changes.
 */
#include "files/ReplacePanel.hpp"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace waypointer::linux_platform {

namespace {

constexpr int iconSize = 48;
// The question wraps at about this many characters of the font, as message windows do.
constexpr int wrapCharacters = 50;

QLabel* warningIcon(const QStyle* style) {
    auto* icon = new QLabel;
    icon->setObjectName("picture");
    icon->setPixmap(style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    icon->setAccessibleName("Warning");
    return icon;
}

// File names are shown as they are, never read as markup.
QLabel* wrappedLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Measured before the constructor makes the question bold, so both labels get the same minimum
    // width when they start with the same font: at an average of 7 pixels a character, 50 * 7 =
    // 350 pixels.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * wrapCharacters);
    return label;
}

}  // namespace

ReplacePanel::ReplacePanel(ReplaceWindow::PanelActions actions)
    : actions_(std::move(actions)),
      question_(wrappedLabel("question")),
      details_(wrappedLabel("details")),
      applyAll_(new QCheckBox("Apply to &all")) {
    setObjectName("replacePanel");
    QFont bold = question_->font();
    bold.setBold(true);
    question_->setFont(bold);
    applyAll_->setObjectName("applyAll");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyAll_);
    buttons->addStretch();
    auto* content = new QVBoxLayout;
    content->addWidget(question_);
    content->addWidget(details_);
    content->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->addWidget(warningIcon(style()), 0, Qt::AlignTop);
    row->addLayout(content, 1);

    keepBoth_ = addButton("&Keep Both", "keepBoth", actions_.keepBoth);
    merge_ = addButton("&Merge", "merge", actions_.merge);
    stop_ = addButton("&Stop", "stop", actions_.stop);
    replace_ = addButton("&Replace", "replace", actions_.replace);
    for (QPushButton* button : {keepBoth_, merge_, stop_, replace_}) {
        buttons->addWidget(button);
    }
    // Merge stays hidden until a question offers it. The default starts as Keep Both, so that the
    // window has a button to focus before the first question is set.
    merge_->hide();
    default_ = keepBoth_;
}

void ReplacePanel::setQuestion(const ReplaceWindow::Question& question) {
    question_->setText(QString::fromStdString(question.text));
    details_->setText(QString::fromStdString(question.details));
    details_->setHidden(question.details.empty());
    merge_->setVisible(question.offersMerge);
    switch (question.defaultButton) {
        case ReplaceWindow::Button::keepBoth:
            default_ = keepBoth_;
            break;
        case ReplaceWindow::Button::merge:
            default_ = merge_;
            break;
        case ReplaceWindow::Button::stop:
            default_ = stop_;
            break;
        case ReplaceWindow::Button::replace:
            default_ = replace_;
            break;
    }
}

void ReplacePanel::setApplyAllHidden(bool hidden) {
    applyAll_->setHidden(hidden);
}

// Hiding the checkbox does not clear it: a tick made before `setApplyAllHidden(true)` still counts
// here.
bool ReplacePanel::isApplyAllOn() const {
    return applyAll_->isChecked();
}

// Gives the Stop answer without a click, as the window needs when it is dismissed as a whole.
void ReplacePanel::stop() const {
    if (actions_.stop) {
        actions_.stop();
    }
}

QPushButton* ReplacePanel::addButton(const QString& title, const QString& name,
                                     std::function<void()> action) {
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    // With the panel as context, the connection ends when the panel is destroyed. A click on a
    // button without an action does nothing, where calling an empty std::function would throw.
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

}  // namespace waypointer::linux_platform
