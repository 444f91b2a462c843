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

TEST(QtDragPasteboard, EachOperationIsShownAsItsDropAction) {
    EXPECT_EQ(dropActionFor(DragOperation::copy, Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(dropActionFor(DragOperation::link, Qt::MoveAction), Qt::LinkAction);
    EXPECT_EQ(dropActionFor(DragOperation::move, Qt::CopyAction), Qt::MoveAction);
    EXPECT_EQ(dropActionFor(DragOperation::generic, Qt::CopyAction), Qt::CopyAction)
        << "the drag source chooses";
    EXPECT_EQ(dropActionFor(DragOperation::none, Qt::CopyAction), Qt::IgnoreAction);
}

}  // namespace
}  // namespace waypointer::linux_platform
