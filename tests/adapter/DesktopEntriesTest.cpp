/*
 * Checks how desktop entries and icon themes on disk turn into application paths, icons and
 * default applications. The fixture supplies the workspace and an environment of prepared entries;
 * the tests look entries up by id and compare the results with the environment's own paths. Icon
 * choice is checked in two ways, by the name the workspace returns and, where the theme decides,
 * by painting the icon and comparing pixels.
 */
#include <QImage>
#include <QPainter>
#include <fstream>

#include "WorkspaceTestFixture.hpp"
#include "reticle/QtCanvas.hpp"
#include "workspace/LinuxConventions.hpp"

namespace waypointer::testing {

namespace {

namespace fs = std::filesystem;

using DesktopEntriesTest = WorkspaceTestFixture;

TEST_F(DesktopEntriesTest, FindsOnlyInstalledApplications) {
    struct Case {
        std::string bundleId;
        bool installed;
    };
    // The last id would lead back to the real test.alpha entry if it were simply joined to the
    // applications folder as a path, so it shows that an id is not treated as one. The empty id
    // must find nothing either.
    const std::vector<Case> cases = {
        {"test.alpha", true},
        {"odd.nodisplay", true},  // kept out of menus, still installed
        {"odd.noexec", true},     // installed, though it cannot start
        {"not.installed", false},
        {"odd.hidden", false},          // a user-level Hidden entry removes the system one
        {"odd.tryexec", false},         // TryExec names a missing program
        {"odd.missingprogram", false},  // Exec names a missing program
        {"odd.broken", false},          // not a key file
        {"", false},
        {"../applications/test.alpha", false},
    };
    for (const auto& [bundleId, installed] : cases) {
        const auto path = workspace_->pathForApplication(bundleId);
        if (installed) {
            // The path must be that of the entry file, not of the program it starts.
            EXPECT_EQ(path, environment().entryPath(bundleId).string()) << bundleId;
        } else {
            EXPECT_EQ(path, std::nullopt) << bundleId;
        }
    }
}

// Draws an icon through the real canvas, so that two icons count as equal when they look the same,
// whatever names they were asked for by.
QImage paintIcon(const IconRef& icon) {
    QImage image(70, 70, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this, two paintings of the same icon could differ
    // where the icon leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    linux_platform::QtCanvas canvas(painter, QRectF(0, 0, 70, 70));
    canvas.drawIcon(icon, {{0, 0}, {70, 70}});
    return image;
}

// GIO names a text file's icon "text-plain", then "text-x-generic". The theme in use here
// (Adwaita) draws only the second; another installed theme draws the first.
TEST_F(DesktopEntriesTest, AFileShowsTheFirstOfItsIconsThatTheThemeInUseHas) {
    const fs::path other = environment().root() / "data" / "icons" / "Other";
    fs::create_directories(other / "48x48" / "mimetypes");
    // The temporary stream closes at the end of the statement, so the whole index is on disk
    // before icons are looked up.
    std::ofstream(other / "index.theme") << "[Icon Theme]\nName=Other\n"
                                            "Directories=48x48/mimetypes\n\n"
                                            "[48x48/mimetypes]\nSize=48\nType=Fixed\n";
    QImage red(48, 48, QImage::Format_ARGB32);
    // A plain red square cannot be mistaken for the generic icon: if the lookup strayed into the
    // theme that is not in use, "text-plain" would be found first and the comparison below would
    // fail.
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((other / "48x48/mimetypes/text-plain.png"))));
    const fs::path text = environment().root() / "notes.txt";
    std::ofstream(text) << "some notes\n";

    const QImage generic = paintIcon({"text-x-generic"});
    EXPECT_EQ(paintIcon(workspace_->iconForFile(text.string())), generic);
    // This file does not exist, so there are no contents to judge by and the ending ".txt" has to
    // be enough.
    EXPECT_EQ(paintIcon(workspace_->iconForFile((environment().root() / "absent.txt").string())),
              generic);
}

TEST_F(DesktopEntriesTest, GivesTheIconsOfFoldersAndApplicationFiles) {
    const fs::path folder = environment().root() / "icons-folder";
    fs::create_directories(folder);

    struct Case {
        std::string path;
        std::string icon;
    };
    // One entry gives its icon as an absolute path and the other as a theme name; both must come
    // through unchanged.
    const std::vector<Case> cases = {
        {environment().entryPath("test.alpha").string(), "/opt/alpha/alpha.png"},
        {environment().entryPath("betaapp").string(), "beta-icon"},
    };
    for (const auto& [path, icon] : cases) {
        EXPECT_EQ(workspace_->iconForFile(path).name, icon) << path;
    }
    // Either name is accepted for a folder, so the test does not depend on which one is listed
    // first.
    const std::string folderIcon = workspace_->iconForFile(folder.string()).name;
    EXPECT_TRUE(folderIcon == "inode-directory" || folderIcon == "folder") << folderIcon;
    EXPECT_EQ(workspace_->iconForApplicationId("betaapp").name, "beta-icon");
    // An empty name means that there is no icon to give; an unknown id and an unreadable entry end
    // the same way instead of failing.
    EXPECT_EQ(workspace_->iconForApplicationId("test.gamma").name, "");
    EXPECT_EQ(workspace_->iconForApplicationId("not.installed").name, "");
    EXPECT_EQ(workspace_->iconForApplicationId("odd.broken").name, "");
}

// Application ids are expected without their file ending, which is a value of its own, "desktop".
TEST_F(DesktopEntriesTest, ConventionsFollowTheDesktopDefaults) {
    const Conventions conventions = linux_platform::linuxConventions();
    EXPECT_EQ(conventions.ownBundleId, "waypointer");
    EXPECT_EQ(conventions.fileManagerId, "test.folders");
    EXPECT_EQ(conventions.browserId, "test.browser");
    EXPECT_EQ(conventions.mailAppId, "test.mail");
    EXPECT_EQ(conventions.messagingAppId, "test.chat");
    EXPECT_EQ(conventions.applicationExtension, "desktop");
    EXPECT_EQ(conventions.bundleVersion, "");
}

}  // namespace

}  // namespace waypointer::testing
