/*
 * Draws a push button with a position's picture and turns clicks, keys and drags into calls on its
 * delegate. The delegate can answer through the view methods, such as those that open the chooser
 * or a file dialog, and the user's choice comes back in a callback. Without a delegate, clicks do
 * nothing and drags are refused. The picture and the drop frame are stored as state and drawn at
 * the next paint event.
 */
#include "preferences/QtAppButton.hpp"

#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "icons/ImageManager.hpp"
#include "preferences/FileOrFolderDialog.hpp"
#include "preferences/ImagePixmap.hpp"
#include "preferences/PositionChooser.hpp"
#include "reticle/QtDragPasteboard.hpp"

namespace waypointer::linux_platform {

namespace {

// Room around the picture for the button's bevel and focus frame.
constexpr int picturePadding = 8;
// The frame that says a drop would land here.
constexpr qreal dropFrameWidth = 3;

}  // namespace

QtAppButton::QtAppButton(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName(accessibleName);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (delegate_) {
            delegate_->clicked();
        }
    });
}

// The pointer is null once a closed chooser has been deleted, and deleting null does nothing.
QtAppButton::~QtAppButton() {
    delete chooser_;
}

QSize QtAppButton::sizeHint() const {
    const int side = static_cast<int>(ImageManager::pictureSize) + 2 * picturePadding;
    return {side, side};
}

void QtAppButton::setImage(const std::optional<Image>& image) {
    image_ = image;
    update();
}

void QtAppButton::setDescription(const std::string& description) {
    const QString text = QString::fromStdString(description);
    setToolTip(text);
    setAccessibleDescription(text);
}

void QtAppButton::setReceivingDrag(bool receiving) {
    receivingDrag_ = receiving;
    update();
}

void QtAppButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    if (isDown()) {
        option.state |= QStyle::State_Sunken;
    }
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (image_) {
        const QRectF picture = QRectF(rect()).adjusted(picturePadding, picturePadding,
                                                       -picturePadding, -picturePadding);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintImage(painter, *image_, picture);
    }
    if (receivingDrag_) {
        QPen frame(palette().color(QPalette::Highlight), dropFrameWidth);
        frame.setJoinStyle(Qt::MiterJoin);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the line it draws, so an inset of half its width, 1.5, keeps the
        // whole frame inside the button.
        const qreal inset = dropFrameWidth / 2;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void QtAppButton::popUpMenu(const std::vector<PositionMenuItem>& items, MenuChoice chosen) {
    // The button keeps at most one chooser; a previous one goes first, even if it is closed and
    // still waiting for deletion.
    delete chooser_;
    chooser_ = new PositionChooser(items, std::move(chosen), this);
    chooser_->setAccessibleName(accessibleName());
    chooser_->popUpAt(mapToGlobal(QPoint(width(), height() / 2)));
}

void QtAppButton::chooseFile(FileDialogMode mode, FileChoice chosen) {
    // The parent is the whole window, since open() makes the dialog modal to its parent's window
    // and returns at once. The answer arrives through the accepted signal; after a cancel the
    // callback is not called.
    auto* dialog = new FileOrFolderDialog(mode, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::accepted, this, [dialog, chosen] {
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty()) {
            // encodeName() gives the path as the bytes the file system uses; only the first file
            // counts.
            chosen(QFile::encodeName(files.first()).toStdString());
        }
    });
    dialog->open();
}

// Return opens the chooser as Space does, as it opens a combo box's list.
void QtAppButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void QtAppButton::dragEnterEvent(QDragEnterEvent* event) {
    if (!delegate_) {
        event->ignore();
        return;
    }
    answerDrag(*event, delegate_->dragEntered());
}

void QtAppButton::dragLeaveEvent(QDragLeaveEvent*) {
    if (delegate_) {
        delegate_->dragExited();
    }
}

void QtAppButton::dropEvent(QDropEvent* event) {
    const DragPasteboard pasteboard = dragPasteboardOf(*event->mimeData());
    // The order matters: the drop is performed only after the delegate has agreed to it, and a
    // refusal at either step makes the event ignored.
    if (!delegate_ || !delegate_->prepareForDrop(pasteboard) ||
        !delegate_->performDrop(pasteboard)) {
        event->ignore();
        return;
    }
    event->setDropAction(finishedDropAction(DragOperation::link, event->possibleActions()));
    // accept() keeps the action set above; acceptProposedAction() would put the proposed one back.
    event->accept();
}

}  // namespace waypointer::linux_platform
