/*
 * Checks what LinuxFileInfo tells about files and folders: tags read from an extended attribute,
 * which names count as packages or applications, and the standard folders. The files are made in a
 * temporary folder that goes away with its test, except where a path is judged by its name.
 */
#include "icons/LinuxFileInfo.hpp"

#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

using waypointer::linux_platform::LinuxFileInfo;

namespace {

using Names = std::vector<std::string>;

TEST(LinuxFileInfo, TagsComeFromTheXdgTagsAttribute) {
    QTemporaryDir folder;
    const std::string tagged = folder.filePath("tagged.txt").toStdString();
    const std::string plain = folder.filePath("plain.txt").toStdString();
    for (const auto& path : {tagged, plain}) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string value = "Red,Work,,Blue";
    // Not every file system takes extended attributes, so a refusal skips the test instead of
    // failing it.
    if (setxattr(tagged.c_str(), LinuxFileInfo::tagsAttribute, value.data(), value.size(), 0) !=
        0) {
        GTEST_SKIP() << "the file system refuses user extended attributes: "
                     << std::strerror(errno);
    }
    const LinuxFileInfo files;

    // The empty part between the two commas is dropped, leaving three tags. A file without the
    // attribute has an empty list, while a missing file has no list at all.
    EXPECT_EQ(files.tagNames(tagged), (Names{"Red", "Work", "Blue"}));
    EXPECT_EQ(files.tagNames(plain), Names{});
    EXPECT_EQ(files.tagNames(folder.filePath("missing").toStdString()), std::nullopt);
}

TEST(LinuxFileInfo, FoldersPackagesAndTheStandardFolders) {
    QTemporaryDir folder;
    const LinuxFileInfo files;
    EXPECT_TRUE(files.isDirectory(folder.path().toStdString()));
    EXPECT_FALSE(files.isDirectory(folder.filePath("missing").toStdString()));
    EXPECT_TRUE(files.isPackage("/usr/share/applications/app.desktop"));
    EXPECT_FALSE(files.isPackage(folder.path().toStdString()));
    // Application files are desktop entries, told by the name alone.
    EXPECT_TRUE(files.isApplicationFile("/nowhere/app.desktop"));
    EXPECT_FALSE(files.isApplicationFile("/docs/app.desktop.txt"));
    EXPECT_FALSE(files.isApplicationFile(folder.path().toStdString()));
    EXPECT_EQ(files.customIcon(folder.path().toStdString()), std::nullopt);

    const auto standard = files.standardFolders();
    const std::string home = QDir::homePath().toStdString();
    // Looks for these two folders only, so the list may hold others and in any order.
    for (const auto& expected : {home, home + "/Developer"}) {
        EXPECT_NE(std::find(standard.begin(), standard.end(), expected), standard.end())
            << expected;
    }
}

}  // namespace
