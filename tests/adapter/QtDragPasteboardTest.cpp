#include "reticle/QtDragPasteboard.hpp"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

namespace waypointer::linux_platform {
namespace {

TEST(QtDragPasteboard, FileUrlsBecomePathsAndOtherUrlsStayApart) {
    QMimeData mimeData;
    mimeData.setUrls({QUrl("file:///home/u/My%20Notes.txt"), QUrl("https://example.org/a?b=c"),
                      QUrl("file:///home/u/Projects/"), QUrl("mailto:someone@example.org"),
                      QUrl("relative/path")});
    mimeData.setText("not an item");

    const DragPasteboard pasteboard = dragPasteboardOf(mimeData);

    EXPECT_EQ(pasteboard.itemCount, 5u);
    EXPECT_EQ(pasteboard.files,
              (std::vector<std::string>{"/home/u/My Notes.txt", "/home/u/Projects/"}));
    EXPECT_EQ(pasteboard.urls, (std::vector<std::string>{"https://example.org/a?b=c",
                                                         "mailto:someone@example.org"}));
}

// A file manager writes each byte of a name that is not UTF-8 as a percent-escape; the path
// keeps that byte, so that the item can be found and moved. A file URL of another machine is
// no path here.
TEST(QtDragPasteboard, FilePathsAreTheBytesOfTheNames) {
    QMimeData mimeData;
    mimeData.setData("text/uri-list",
                     "file:///home/u/r%E9sum%E9.txt\r\n"
                     "file:///home/u/caf%C3%A9%20%25%3F.txt\r\n"
                     "file://localhost/home/u/local.txt\r\n"
                     "file://elsewhere.example/home/u/remote.txt\r\n");

    const DragPasteboard pasteboard = dragPasteboardOf(mimeData);

    EXPECT_EQ(pasteboard.itemCount, 4u);
    EXPECT_EQ(pasteboard.files,
              (std::vector<std::string>{"/home/u/r\xe9sum\xe9.txt", "/home/u/caf\u00e9 %?.txt",
                                        "/home/u/local.txt"}));
    EXPECT_EQ(pasteboard.urls,
              (std::vector<std::string>{"file://elsewhere.example/home/u/remote.txt"}));
}

// A name is cut short at a NUL byte wherever the system takes it, so a path holding one would
// act on another item (the folder its first part names); comments are no items.
TEST(QtDragPasteboard, APathWithANulByteAndACommentAreNoFiles) {
    QMimeData mimeData;
    mimeData.setData("text/uri-list",
                     "# dragged from a file manager\r\n"
                     "file:///home/u/Documents%00/notes.txt\r\n"
                     "file:///home/u/kept.txt\r\n");

    const DragPasteboard pasteboard = dragPasteboardOf(mimeData);

    EXPECT_EQ(pasteboard.itemCount, 2u);
    EXPECT_EQ(pasteboard.files, (std::vector<std::string>{"/home/u/kept.txt"}));
    EXPECT_TRUE(pasteboard.urls.empty());
}

// The source removes its items when it hears "move", so the answer is never more than what
// the drop did, and always one the source offered.
TEST(QtDragPasteboard, TheSourceHearsWhatTheDropDidAmongTheActionsItOffers) {
    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const struct {
        DragOperation done;
        Qt::DropActions offered;
        Qt::DropAction answer;
    } cases[] = {
        {DragOperation::move, all, Qt::MoveAction},
        {DragOperation::move, Qt::CopyAction, Qt::CopyAction},
        {DragOperation::copy, all, Qt::CopyAction},
        {DragOperation::copy, Qt::MoveAction | Qt::LinkAction, Qt::LinkAction},
        {DragOperation::copy, Qt::MoveAction, Qt::IgnoreAction},
        {DragOperation::link, all, Qt::LinkAction},
        {DragOperation::link, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {DragOperation::none, all, Qt::IgnoreAction},
        {DragOperation::generic, all, Qt::IgnoreAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.done));
        SCOPED_TRACE(static_cast<int>(c.offered));
        EXPECT_EQ(finishedDropAction(c.done, c.offered), c.answer);
    }
}

// While the drag is over a cell the source hears an action it offers, and never "move":
// most sources act on that answer when the button is let go, before anything is moved.
TEST(QtDragPasteboard, WhileTheDragIsOverACellTheSourceIsNeverToldMove) {
    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const struct {
        DragOperation operation;
        Qt::DropAction proposed;
        Qt::DropActions offered;
        Qt::DropAction answer;
    } cases[] = {
        {DragOperation::move, Qt::MoveAction, all, Qt::CopyAction},
        {DragOperation::move, Qt::MoveAction, Qt::MoveAction | Qt::LinkAction, Qt::LinkAction},
        {DragOperation::move, Qt::MoveAction, Qt::MoveAction, Qt::IgnoreAction},
        {DragOperation::copy, Qt::MoveAction, all, Qt::CopyAction},
        {DragOperation::link, Qt::MoveAction, all, Qt::LinkAction},
        {DragOperation::generic, Qt::LinkAction, all, Qt::LinkAction},
        {DragOperation::generic, Qt::MoveAction, all, Qt::CopyAction},
        {DragOperation::none, Qt::CopyAction, all, Qt::IgnoreAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        SCOPED_TRACE(static_cast<int>(c.offered));
        EXPECT_EQ(dragAnswer(c.operation, c.proposed, c.offered), c.answer);
    }
}

}  // namespace
}  // namespace waypointer::linux_platform
