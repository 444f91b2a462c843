/*
 * Splits a position button's menu into a list of fixed choices and a searchable list of
 * applications, shown together in one popup. Both lists and the search field send their key
 * presses through one event filter, and clicks and Return end in the same choosing step. That step
 * maps a row back to its place in the original menu, queues the callback with it and closes the
 * popup, which then deletes itself. Searching hides rows and leaves the model alone, so row
 * numbers stay valid throughout.
 */
#include "preferences/PositionChooser.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/ComparableName.hpp"
#include "preferences/PositionChoiceModel.hpp"

namespace waypointer::linux_platform {

namespace {

// In average character widths: room for a name of usual length beside its icon.
constexpr int widthInCharacters = 50;
// Application rows shown at once, screen height permitting.
constexpr int visibleAppRows = 14;
// Above and below each row's icon or text.
constexpr int rowPadding = 8;
// Kept free between the chooser and the screen's edges.
constexpr int screenMargin = 8;

// Assistive technology sees the chooser as the dialog it is, named after its button.
QAccessibleInterface* chooserAccessible(const QString&, QObject* object) {
    // Qt asks installed factories about objects of many kinds; null leaves other objects to the
    // remaining factories.
    if (auto* chooser = dynamic_cast<PositionChooser*>(object)) {
        return new QAccessibleWidget(chooser, QAccessible::Dialog);
    }
    return nullptr;
}

// The separator goes to neither list, and each row keeps its index in the whole menu. For the
// items A, B, separator, C the fixed rows get indexes 0 and 1 and the application row gets 3.
std::vector<PositionChoiceModel::Row> rowsOf(const std::vector<PositionMenuItem>& items,
                                             bool applications) {
    std::vector<PositionChoiceModel::Row> rows;
    bool pastSeparator = false;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index].kind == PositionMenuItem::Kind::separator) {
            pastSeparator = true;
        } else if (pastSeparator == applications) {
            rows.push_back({index, items[index]});
        }
    }
    return rows;
}

// One and a half times the style's small icon: 16 gives 24.
int iconSide(const QWidget& widget) {
    return widget.style()->pixelMetric(QStyle::PM_SmallIconSize) * 3 / 2;
}

QListView* choiceList(QAbstractItemModel* model, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setModel(model);
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(iconSide(*list), iconSide(*list)));
    return list;
}

int rowsHeight(const QListView& list, int rowHeight, int rows) {
    return rowHeight * rows + 2 * list.frameWidth();
}

}  // namespace

PositionChooser::PositionChooser(const std::vector<PositionMenuItem>& items,
                                 AppButtonView::MenuChoice chosen, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      chosen_(std::move(chosen)),
      fixedModel_(new PositionChoiceModel(rowsOf(items, false), rowHeight(), this)),
      appModel_(new PositionChoiceModel(rowsOf(items, true), rowHeight(), this)) {
    // The static local runs the installation once per process, however many choosers are made.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(chooserAccessible);
        return true;
    }();
    static_cast<void>(accessibleInstalled);
    // Whoever holds a pointer to the chooser must expect it to go once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    fixed_ = choiceList(fixedModel_, this);
    fixed_->setAccessibleName(tr("Choices"));
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setFixedHeight(rowsHeight(*fixed_, rowHeight(), fixedModel_->rowCount()));
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(tr("Search applications"));
    search_->setAccessibleName(tr("Search applications"));
    search_->setClearButtonEnabled(true);
    apps_ = choiceList(appModel_, this);
    apps_->setAccessibleName(tr("Applications"));

    searchNames_.reserve(static_cast<std::size_t>(appModel_->rowCount()));
    for (int row = 0; row < appModel_->rowCount(); ++row) {
        // searchNames_ runs parallel to the model's rows, so filter() can look names up by row
        // without converting them at each keystroke.
        searchNames_.push_back(comparableName(appModel_->item(row).title));
        if (appModel_->item(row).checked) {
            apps_->setCurrentIndex(appModel_->index(row));
        }
    }
    for (int row = 0; row < fixedModel_->rowCount(); ++row) {
        if (fixedModel_->item(row).checked) {
            fixed_->setCurrentIndex(fixedModel_->index(row));
        }
    }

    auto* column = new QVBoxLayout(this);
    column->addWidget(fixed_);
    column->addWidget(search_);
    column->addWidget(apps_, 1);
    for (QWidget* part : {static_cast<QWidget*>(fixed_), static_cast<QWidget*>(search_),
                          static_cast<QWidget*>(apps_)}) {
        part->installEventFilter(this);
    }
    connect(search_, &QLineEdit::textChanged, this, &PositionChooser::filter);
    connect(fixed_, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(fixed_, index); });
    connect(apps_, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(apps_, index); });
    search_->setFocus();
}

// Room for the icon or a line of text, whichever is higher, with some air.
int PositionChooser::rowHeight() const {
    return std::max(iconSide(*this), fontMetrics().height()) + rowPadding;
}

void PositionChooser::popUpAt(const QPoint& globalPoint) {
    const QScreen* screen = QGuiApplication::screenAt(globalPoint);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect room = screen->availableGeometry().adjusted(screenMargin, screenMargin,
                                                            -screenMargin, -screenMargin);
    const int width = std::min(fontMetrics().averageCharWidth() * widthInCharacters, room.width());
    // At least one row's height is kept when there are no applications.
    const int rows = std::clamp(appModel_->rowCount(), 1, visibleAppRows);
    // Swaps the list's own height hint for that of the rows wanted. With a hint of 500 in all, 192
    // of it the list's, and 14 rows of 32 in a frame 1 wide, this is 500 - 192 + 450 = 758.
    const int wanted =
        sizeHint().height() - apps_->sizeHint().height() + rowsHeight(*apps_, rowHeight(), rows);
    resize(width, std::min(wanted, room.height()));
    // QRect::right() is the last column inside the rectangle, hence the + 1: with right at 1911
    // and a width of 400 the largest x is 1512, and the chooser ends exactly at 1911. The resize
    // comes first because both limits use the new size.
    const QPoint place(
        std::clamp(globalPoint.x(), room.left(), room.right() - this->width() + 1),
        std::clamp(globalPoint.y() - height() / 2, room.top(), room.bottom() - height() + 1));
    move(place);
    show();
    if (apps_->currentIndex().isValid()) {
        apps_->scrollTo(apps_->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
    search_->setFocus();
}

// Names match as the app list's search does: without regard to case or encoding.
void PositionChooser::filter(const QString& text) {
    // A wanted text that is empty is found in every name, which brings all rows back.
    const std::string wanted = comparableName(text.toStdString());
    QModelIndex first;
    for (int row = 0; row < appModel_->rowCount(); ++row) {
        const bool shown =
            searchNames_[static_cast<std::size_t>(row)].find(wanted) != std::string::npos;
        apps_->setRowHidden(row, !shown);
        if (shown && !first.isValid()) {
            first = appModel_->index(row);
        }
    }
    // Makes the first match current, so Return takes it without an arrow key.
    if (first.isValid()) {
        apps_->setCurrentIndex(first);
    } else {
        apps_->selectionModel()->clear();
    }
}

// Hiding a row does not deselect it, so each candidate is checked for being hidden. When no row
// shows, the result is an invalid index, which choose() ignores.
QModelIndex PositionChooser::rowToChoose(QListView* list) const {
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    if (!selected.isEmpty() && !list->isRowHidden(selected.first().row())) {
        return selected.first();
    }
    const QModelIndex current = list->currentIndex();
    if (current.isValid() && !list->isRowHidden(current.row())) {
        return current;
    }
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (!list->isRowHidden(row)) {
            return list->model()->index(row, 0);
        }
    }
    return {};
}

// The choice is made once the chooser has closed, so one that opens a dialog opens it over the
// window rather than over the chooser.
void PositionChooser::choose(QListView* list, const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    const auto* model = static_cast<const PositionChoiceModel*>(list->model());
    const std::size_t menuIndex = model->menuIndex(index.row());
    // Captures copies and uses the application as context, since close() leads to this chooser's
    // deletion: with the chooser as context the call could be dropped along with it.
    QTimer::singleShot(0, qApp, [chosen = chosen_, menuIndex] { chosen(menuIndex); });
    close();
}

// Return chooses in whichever part has the focus (in the search field: among the applications
// found); Up and Down in the search field move through those; typing in the application list
// goes on with the search.
bool PositionChooser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QFrame::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == search_) {
        if (enter) {
            choose(apps_, rowToChoose(apps_));
            return true;
        }
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up ||
            key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
            // The event passes through this filter again with the list as target and goes on to
            // the list's own handling, while the focus stays in the search field.
            QApplication::sendEvent(apps_, key);
            return true;
        }
        return false;
    }
    auto* list = watched == fixed_ ? fixed_ : watched == apps_ ? apps_ : nullptr;
    if (list && enter) {
        choose(list, rowToChoose(list));
        return true;
    }
    // The first character is sent on by hand, since this key press was aimed at the list. Keys
    // such as Backspace carry a control character, fail isPrint() and stay with the list.
    if (list == apps_ && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        search_->setFocus();
        QApplication::sendEvent(search_, key);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Receives keys that the focused part did not accept. Closing here skips choose(), so the callback
// is not called.
void PositionChooser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace waypointer::linux_platform
