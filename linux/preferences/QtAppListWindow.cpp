#include "preferences/QtAppListWindow.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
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
    model_->setParent(this);
    search_->setPlaceholderText(tr("Search"));
    search_->setAccessibleName(tr("Search applications"));
    search_->setClearButtonEnabled(true);
    for (QToolButton* clear : search_->findChildren<QToolButton*>()) {
        clear->setAccessibleName(tr("Clear search"));
    }
    search_->installEventFilter(this);
    list_->setModel(model_);
    list_->setAccessibleName(tr("Applications"));
    list_->setIconSize(QSize(AppListModel::iconSide, AppListModel::iconSide));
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
    model_->setDelegate(delegate);
    reloadData();
}

// The first row is chosen from the start, so that Return in the search field, or in the list
// reached with Tab, opens the row that shows as chosen.
void QtAppListWindow::reloadData() {
    model_->reload();
    if (model_->rowCount() > 0) {
        list_->setCurrentIndex(model_->index(0));
    }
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

// Return goes to the controller first, from the list and from the search field alike; what it
// leaves goes to the list. Down in the search field moves into the list at the chosen row.
bool QtAppListWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != list_ && watched != search_) || event->type() != QEvent::KeyPress ||
        !delegate_) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == search_ && key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        list_->setFocus(Qt::TabFocusReason);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const std::int64_t keyCode = enter ? AppListViewController::returnKeyCode : -1;
    if (watched == search_ && !enter) {
        return false;
    }
    return delegate_->keyDown(key->text().toStdString(), keyCode);
}

}  // namespace waypointer::linux_platform
