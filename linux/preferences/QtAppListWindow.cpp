/*
 * Shows the application list under a search field and passes typing, double-clicks and key presses
 * to one delegate. The rows come from an AppListModel that is given the same delegate, and
 * selectedRow answers which of them is chosen. Key presses in the list are caught by an event
 * filter before the list sees them.
 */
#include "preferences/QtAppListWindow.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "preferences/AppListModel.hpp"
#include "preferences/AppListViewController.hpp"

namespace waypointer::linux_platform {

namespace {

const QSize defaultSize(320, 480);

}  // namespace

QtAppListWindow::QtAppListWindow()
    : model_(new AppListModel), search_(new QLineEdit(this)), list_(new QListView(this)) {
    setWindowTitle(tr("Applications"));
    // The window owns the model from here on and deletes it with its other children.
    model_->setParent(this);
    search_->setPlaceholderText(tr("Search"));
    search_->setAccessibleName(tr("Search applications"));
    search_->setClearButtonEnabled(true);
    list_->setModel(model_);
    list_->setAccessibleName(tr("Applications"));
    list_->setIconSize(QSize(AppListModel::iconSide, AppListModel::iconSide));
    // Lets the view measure one row and use that size for the rest, which holds only while the
    // rows are equally tall.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragEnabled(true);
    list_->setDragDropMode(QAbstractItemView::DragOnly);
    list_->setDefaultDropAction(Qt::CopyAction);
    list_->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(search_);
    column->addWidget(list_);
    resize(defaultSize);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (delegate_) {
            delegate_->searchChanged(text.toStdString());
        }
    });
    connect(list_, &QListView::doubleClicked, this, [this] {
        if (delegate_) {
            delegate_->openSelectedApp();
        }
    });
}

QtAppListWindow::~QtAppListWindow() = default;

void QtAppListWindow::showWindow() {
    QtShellWindow::showWindow();
    // Runs after the window is shown, so typing starts a search even if the list had the focus
    // before.
    search_->setFocus();
}

void QtAppListWindow::setDelegate(AppListViewDelegate* delegate) {
    delegate_ = delegate;
    // The model must have the new delegate before it reloads, or the reload would still work with
    // the previous one.
    model_->setDelegate(delegate);
    model_->reload();
}

void QtAppListWindow::reloadData() {
    model_->reload();
}

std::optional<std::size_t> QtAppListWindow::selectedRow() const {
    const QModelIndex current = list_->currentIndex();
    // The current row is not always a selected one: it can keep the keyboard position after its
    // selection is taken away. Only a row that is both counts.
    if (!current.isValid() || !list_->selectionModel()->isSelected(current)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(current.row());
}

// Return goes to the controller first; what it leaves goes to the list.
bool QtAppListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress && delegate_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return is the one key sent with a code; the others arrive as -1 with their text. An
        // answer of true ends the key press here, false lets the list handle it.
        const std::int64_t keyCode =
            key->key() == Qt::Key_Return ? AppListViewController::returnKeyCode : -1;
        return delegate_->keyDown(key->text().toStdString(), keyCode);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace waypointer::linux_platform
