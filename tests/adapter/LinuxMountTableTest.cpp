/*
 * Builds a mount table from a small fstab and mountinfo pair in a temporary folder and asks it
 * which listed but unmounted mount point a folder lies on. The fixture lays out the tables, the
 * directories and a symbolic link, and the tests compare the answers of unmountedMountPointOf with
 * a path or nullopt.
 */
#include "files/LinuxMountTable.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/support/TemporaryFolder.hpp"

namespace waypointer::testing {

using linux_platform::LinuxMountTable;

namespace {

namespace fs = std::filesystem;

// fstab lists /media/backup (a drive that is not mounted now), "/media/My Photos" and /home;
// mountinfo shows / and /home mounted, and "/media/My Photos" too.
class LinuxMountTableTest : public ::testing::Test {
protected:
    LinuxMountTableTest() {
        // The doubled backslash puts a literal \040 into the file, the octal escape these tables
        // use for a space. The backup entry ends in a slash, yet the answer is expected without
        // one.
        temp.write("fstab",
                   "# <file system> <mount point> <type> <options> <dump> <pass>\n"
                   "UUID=1 / ext4 defaults 0 1\n"
                   "\n"
                   "UUID=2 /home ext4 defaults 0 2\n"
                   "UUID=3 none swap sw 0 0\n"
                   "UUID=4 " +
                       temp.path("media/backup/") + " ext4 noauto,user 0 0\n" + "UUID=5 " +
                       temp.path("media/My\\040Photos") + " vfat noauto 0 0\n");
        temp.write("mountinfo",
                   "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                   "23 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
                   "24 22 8:5 / " +
                       temp.path("media/My\\040Photos") + " rw shared:3 - vfat /dev/sdb1 rw\n");
        fs::create_directories(temp.path("media/backup/2024"));
        fs::create_directories(temp.path("media/backup2"));
        fs::create_directories(temp.path("media/My Photos/2024"));
        fs::create_symlink(temp.path("media/backup/2024"), temp.path("Backups"));
    }

    // temp comes before table because table's initialiser uses its paths. Both are built before
    // the constructor body writes the files, so the table has to read them when asked.
    TemporaryFolder temp;
    LinuxMountTable table{temp.path("fstab"), temp.path("mountinfo")};
};

TEST_F(LinuxMountTableTest, AFolderOnADriveThatIsNotMountedNamesItsMountPoint) {
    const std::string backup = temp.path("media/backup");
    // media/backup2 shares its leading text with media/backup but is a sibling, so matching must
    // stop at whole path components. Backups is a link and must be resolved before it is compared.
    const struct {
        std::string folder;
        std::optional<std::string> unmounted;
    } cases[] = {
        {temp.path("media/backup"), backup},
        {temp.path("media/backup/2024/"), backup},
        {temp.path("Backups"), backup},
        {temp.path("media/backup2"), std::nullopt},
        {temp.path("media/My Photos/2024"), std::nullopt},
        {temp.path("media"), std::nullopt},
        {"/home", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(table.unmountedMountPointOf(c.folder), c.unmounted);
    }
}

TEST_F(LinuxMountTableTest, WithoutTablesEveryFolderCounts) {
    // Neither file exists, and the answer is nullopt, the same as for a folder that is not on an
    // unmounted drive.
    const LinuxMountTable none(temp.path("missing-fstab"), temp.path("missing-mountinfo"));
    EXPECT_EQ(none.unmountedMountPointOf(temp.path("media/backup")), std::nullopt);
}

}  // namespace
}  // namespace waypointer::testing
