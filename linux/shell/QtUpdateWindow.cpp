/*
 * Fills one reusable dialog with the outcome of an update check and offers the download page. The
 * constructor builds the widgets with empty texts; each show() then puts a report into them and
 * stores its address in page_, which openDownloadPage() reads on a click.
 */
#include "shell/QtUpdateWindow.hpp"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

namespace {

constexpr int textWidth = 360;

}  // namespace

QtUpdateWindow::QtUpdateWindow()
    : headline_(headlineLabel(QString())),
      details_(paragraphLabel(QString(), textWidth)),
      download_(new QPushButton(QStringLiteral("Open Download Page"))),
      close_(new QPushButton(QStringLiteral("Close"))) {
    setWindowTitle(QStringLiteral("Software Update"));
    // Closing this dialog as the last open window must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    headline_->setObjectName(QStringLiteral("headline"));
    details_->setObjectName(QStringLiteral("details"));
    download_->setObjectName(QStringLiteral("openDownloadPage"));
    close_->setObjectName(QStringLiteral("close"));
    connect(download_, &QPushButton::clicked, this, &QtUpdateWindow::openDownloadPage);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->setSpacing(10);
    text->addWidget(headline_);
    text->addWidget(details_);
    layOutBesideProgramIcon(*this, text, {download_, close_});
}

void QtUpdateWindow::show(const UpdateReport& report) {
    headline_->setText(QString::fromStdString(report.headline));
    details_->setText(QString::fromStdString(report.details));
    // An empty page_ stands for a report without a download page: the button is then hidden and
    // Close takes the Enter key.
    page_ = QString::fromStdString(report.downloadPage.value_or(""));
    download_->setVisible(!page_.isEmpty());
    (page_.isEmpty() ? close_ : download_)->setDefault(true);
    // Qualified, because show(report) hides QDialog's own show().
    QDialog::show();
    raise();
    activateWindow();
}

// A desktop without a web browser cannot open it: the window says so.
void QtUpdateWindow::openDownloadPage() {
    // An address that strict parsing rejects does not open either and ends in the message below.
    if (QDesktopServices::openUrl(QUrl(page_, QUrl::StrictMode))) {
        accept();
        return;
    }
    details_->setText(details_->text() + QStringLiteral("\n\nNo web browser could open ") + page_ +
                      QStringLiteral("."));
}

}  // namespace waypointer::linux_platform
