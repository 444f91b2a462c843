#include "shell/QtUpdateWindow.hpp"

#include <QApplication>
#include <QVBoxLayout>
#include <QWindow>

#include "shell/WebPageOpener.hpp"
#include "shell/WindowParts.hpp"

namespace waypointer::linux_platform {

namespace {

// The width of the text, in average characters of the window's font.
constexpr int textWidth = 52;

}  // namespace

QtUpdateWindow::QtUpdateWindow()
    : headline_(headlineLabel(QString())),
      details_(paragraphLabel(QString(), textWidth)),
      problem_(paragraphLabel(QString(), textWidth)),
      download_(new QPushButton(QStringLiteral("&Open Download Page"))),
      close_(new QPushButton(QStringLiteral("&Close"))) {
    setWindowTitle(QStringLiteral("Waypointer Update"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_QuitOnClose, false);
    problem_->setObjectName(QStringLiteral("problem"));
    // Assistive technology lists the hidden line too.
    problem_->setAccessibleName(QStringLiteral("Download page problem"));
    problem_->hide();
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
    text->addWidget(problem_);
    layOutBesideProgramIcon(*this, text, {download_, close_});
}

// Over the window the check was asked from (About), when it is still the active one.
void QtUpdateWindow::show(const UpdateReport& report) {
    QWidget* asker = QApplication::activeWindow();
    if (asker && asker != this && !isVisible()) {
        winId();
        windowHandle()->setTransientParent(asker->windowHandle());
    }
    problem_->hide();
    headline_->setText(QString::fromStdString(report.headline));
    details_->setText(QString::fromStdString(report.details));
    page_ = QString::fromStdString(report.downloadPage.value_or(""));
    download_->setVisible(!page_.isEmpty());
    (page_.isEmpty() ? close_ : download_)->setDefault(true);
    QDialog::show();
    raise();
    activateWindow();
}

// A desktop without a web browser cannot open it: the window stays and says so.
void QtUpdateWindow::openDownloadPage() {
    const auto failure = openWebPage(page_.toStdString());
    if (!failure) {
        accept();
        return;
    }
    problem_->setText(QStringLiteral("No web browser could open %1: %2.")
                          .arg(page_, QString::fromStdString(*failure)));
    problem_->setAccessibleName(problem_->text());
    problem_->show();
    adjustSize();
}

}  // namespace waypointer::linux_platform
