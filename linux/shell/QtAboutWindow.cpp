/*
 * Builds the About window and links its controls to callbacks supplied from outside. The
 * constructor creates and lays out all the widgets; the setters then fill in texts, the website
 * link and the check box state. Clicks on the update controls go through actions_, while a click
 * on the website link is handled here and reports a failure in a message box.
 */
#include "shell/QtAboutWindow.hpp"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/WebPageOpener.hpp"
#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

namespace {

// The width of the licence line, in average characters of the window's font.
constexpr int licenceCharacters = 44;

}  // namespace

QtAboutWindow::QtAboutWindow()
    : version_(new QLabel),
      copyright_(new QLabel),
      licence_(new QLabel(QStringLiteral("This program comes with absolutely no warranty. It is "
                                         "free software under the GNU General Public License, "
                                         "version 3 or later."))),
      website_(new QLabel),
      automaticChecks_(new QCheckBox(QStringLiteral("Check for updates &automatically"))) {
    setWindowTitle(QStringLiteral("About Waypointer"));
    version_->setObjectName(QStringLiteral("version"));
    copyright_->setObjectName(QStringLiteral("copyright"));
    licence_->setObjectName(QStringLiteral("licence"));
    website_->setObjectName(QStringLiteral("website"));
    automaticChecks_->setObjectName(QStringLiteral("automaticChecks"));
    for (QLabel* line : {version_, copyright_, licence_}) {
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(Qt::AlignHCenter);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    licence_->setWordWrap(true);
    // A fixed width gives the wrapped text a definite height: with an average character of 7
    // pixels the line is 44 * 7 = 308 pixels wide.
    licence_->setFixedWidth(licenceCharacters * licence_->fontMetrics().averageCharWidth());
    website_->setAlignment(Qt::AlignHCenter);
    website_->setTextFormat(Qt::RichText);
    website_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Stays hidden until setWebsite receives a non-empty address.
    website_->hide();
    connect(website_, &QLabel::linkActivated, this, &QtAboutWindow::openWebsite);
    auto* checkNow = new QPushButton(QStringLiteral("Check for &Updates…"));
    checkNow->setObjectName(QStringLiteral("checkForUpdates"));
    connect(checkNow, &QPushButton::clicked, this, [this] {
        // The callback is empty until setActions supplies one, and calling an empty std::function
        // throws.
        if (actions_.checkForUpdates) {
            actions_.checkForUpdates();
        }
    });
    // Listens to clicked rather than toggled: setChecked does not emit clicked, so
    // setAutomaticChecksState never reports its own change back as a user's choice.
    connect(automaticChecks_, &QCheckBox::clicked, this, [this](bool on) {
        if (actions_.automaticChecksToggled) {
            actions_.automaticChecksToggled(on);
        }
    });

    // The labels and the check box were made without a parent; adding them to this layout makes
    // them children of the window, which then deletes them.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);
    column->addWidget(programIconLabel(96), 0, Qt::AlignHCenter);
    auto* name = headlineLabel(QStringLiteral("Waypointer"));
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    column->addWidget(version_);
    column->addWidget(copyright_);
    column->addWidget(website_);
    column->addWidget(licence_, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(automaticChecks_, 0, Qt::AlignHCenter);
    column->addWidget(checkNow, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* closeButton = new QPushButton(QStringLiteral("&Close"));
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(closeButton, 0, Qt::AlignRight);
    // Ties the window to the layout's size hint, so it resizes itself when the website line
    // appears or a text changes, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void QtAboutWindow::setWebsite(const std::string& address) {
    // Escaped because the address goes into HTML: "?a=1&b=2" becomes "?a=1&amp;b=2", and the label
    // decodes it again before linkActivated passes it on. The accessible name below is plain text
    // and takes the address unescaped.
    const QString link = QString::fromStdString(address).toHtmlEscaped();
    website_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(link));
    website_->setAccessibleName(QStringLiteral("Website: ") + QString::fromStdString(address));
    website_->setVisible(!address.empty());
}

// A desktop without a web browser cannot open it: a message says so.
void QtAboutWindow::openWebsite(const QString& address) {
    if (const auto failure = openWebPage(address.toStdString())) {
        // Both values go into one arg call, so a "%2" or "%20" inside the address is not taken for
        // a placeholder, as it could be with chained calls.
        QMessageBox::warning(this, QStringLiteral("Waypointer"),
                             QStringLiteral("No web browser could open %1: %2.")
                                 .arg(address, QString::fromStdString(*failure)));
    }
}

// Replaces both callbacks together. The click handlers read actions_ at the time of the click, so
// nothing has to be connected again.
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
