/*
 * Builds the About window's widgets in the constructor; the setters fill in the texts and the
 * check box afterwards. Clicks go out through actions_, which is read at the moment of the click,
 * so setActions() can come after construction and can replace earlier actions.
 */
#include "shell/QtAboutWindow.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

QtAboutWindow::QtAboutWindow()
    : version_(new QLabel),
      copyright_(new QLabel),
      automaticChecks_(new QCheckBox(QStringLiteral("Check for updates automatically"))) {
    setWindowTitle(QStringLiteral("About Waypointer"));
    version_->setObjectName(QStringLiteral("version"));
    copyright_->setObjectName(QStringLiteral("copyright"));
    automaticChecks_->setObjectName(QStringLiteral("automaticChecks"));
    // Plain text keeps Qt from reading markup into the strings the setters pass in.
    for (QLabel* line : {version_, copyright_}) {
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(Qt::AlignHCenter);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto* checkNow = new QPushButton(QStringLiteral("Check for Updates…"));
    checkNow->setObjectName(QStringLiteral("checkForUpdates"));
    connect(checkNow, &QPushButton::clicked, this, [this] {
        // An action that was not set is an empty std::function, and calling one throws, hence the
        // test here and in the next handler.
        if (actions_.checkForUpdates) {
            actions_.checkForUpdates();
        }
    });
    // Unlike toggled, clicked is not emitted by setChecked(), so setAutomaticChecksState() does
    // not come back as a choice of the user.
    connect(automaticChecks_, &QCheckBox::clicked, this, [this](bool on) {
        if (actions_.automaticChecksToggled) {
            actions_.automaticChecksToggled(on);
        }
    });

    // Adding a widget to this layout makes the window its parent, and with that its owner; until
    // then the labels and controls have none.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);
    column->addWidget(programIconLabel(96), 0, Qt::AlignHCenter);
    auto* name = headlineLabel(QStringLiteral("Waypointer"));
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    column->addWidget(version_);
    column->addWidget(copyright_);
    column->addSpacing(12);
    column->addWidget(automaticChecks_, 0, Qt::AlignHCenter);
    column->addWidget(checkNow, 0, Qt::AlignHCenter);
    // Keeps the window at its layout's preferred size: it follows when a setter changes a text,
    // and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void QtAboutWindow::setActions(Actions actions) {
    actions_ = std::move(actions);
}

void QtAboutWindow::setVersionText(const std::string& text) {
    version_->setText(QString::fromStdString(text));
}

void QtAboutWindow::setCopyrightText(const std::string& text) {
    copyright_->setText(QString::fromStdString(text));
}

void QtAboutWindow::setAutomaticChecksState(bool on) {
    automaticChecks_->setChecked(on);
}

}  // namespace waypointer::linux_platform
