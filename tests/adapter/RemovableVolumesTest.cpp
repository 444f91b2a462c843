#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FileTrees.hpp"
#include "files/LinuxFileManager.hpp"

using waypointer::linux_platform::LinuxFileManager;
using namespace waypointer::testing;
namespace fs = std::filesystem;

namespace {

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool isMountPoint(const fs::path& folder) {
    return deviceOf(folder) != deviceOf(folder.parent_path());
}

// The file systems of USB sticks, made in an image file and mounted through FUSE, as the
// desktop's user-space drivers do.
struct Volume {
    const char* name;
    // Makes the file system in the image ($image) and mounts it at $mount.
    const char* mount;
    // fusefat loses what a folder holds when the folder is renamed, which every move does.
    bool keepsRenamedFolders;
};

void PrintTo(const Volume& volume, std::ostream* out) {
    *out << volume.name;
}

const Volume fat{"FAT", "mkfs.vfat \"$image\" && fusefat -o rw+ \"$image\" \"$mount\"", false};
const Volume exfat{
    "exFAT",
    "mkfs.exfat \"$image\" && device=$(losetup -f --show \"$image\") && "
    "{ mount.exfat-fuse \"$device\" \"$mount\" || { losetup -d \"$device\"; false; }; }",
    true};

class RemovableVolumesTest : public ::testing::TestWithParam<Volume> {
protected:
    void SetUp() override {
        if (!fs::exists("/dev/fuse")) {
            GTEST_SKIP() << "no /dev/fuse here to mount FUSE file systems with";
        }
        makeFolder(mount_);
        { std::ofstream(image_).close(); }
        fs::resize_file(image_, 64 << 20);
        const std::string environment =
            "image='" + image_.string() + "' mount='" + mount_.string() + "' ";
        if (!run(environment + "sh -c '" + GetParam().mount + "'") || !isMountPoint(mount_)) {
            GTEST_SKIP() << GetParam().name
                         << " can't be mounted through FUSE here (mkfs and the FUSE driver, "
                            "with loop devices for exFAT, are needed)";
        }
        mounted_ = true;
        source_ = root_ / "from";
        makeFolder(source_);
    }
    void TearDown() override {
        if (mounted_) {
            run("fusermount -u '" + mount_.string() + "' || umount '" + mount_.string() + "'");
            // The loop device of the exFAT image goes with its last user.
            run("losetup -j '" + image_.string() +
                "' -O NAME --noheadings | xargs -r -n1 losetup -d");
        }
        removeTree(root_);
    }

    fs::path root_ = temporaryFolderIn("/tmp");
    fs::path image_ = root_ / "stick.img";
    fs::path mount_ = root_ / "stick";
    bool mounted_ = false;
    fs::path source_;
    LinuxFileManager files_{root_ / "journal"};
};

INSTANTIATE_TEST_SUITE_P(Sticks, RemovableVolumesTest, ::testing::Values(fat, exfat),
                         [](const auto& test) { return std::string(test.param.name); });

// Such file systems store no owner, no permissions and coarse times: the items go anyway.
TEST_P(RemovableVolumesTest, MovesAndCopiesWhatTheVolumeCannotStoreEverythingOf) {
    writeFile(source_ / "photo.jpg", "photo", 0600);
    writeFile(source_ / "run.sh", "#!/bin/sh\n", 04755);
    const fs::path project = source_ / "Shared";
    makeFolder(project, 02775);
    writeFile(project / "report.txt", "report", 0640);
    makeFolder(project / "scripts", 0700);
    agePastTime(source_);

    EXPECT_EQ(files_.moveItem(source_ / "photo.jpg", mount_ / "photo.jpg").problem, std::nullopt);
    EXPECT_EQ(files_.copyItem(source_ / "run.sh", mount_ / "run.sh"), std::nullopt);
    EXPECT_EQ(readFile(mount_ / "photo.jpg"), "photo");
    EXPECT_EQ(readFile(mount_ / "run.sh"), "#!/bin/sh\n");
    EXPECT_FALSE(somethingAt(source_ / "photo.jpg"));
    if (!GetParam().keepsRenamedFolders) {
        return;
    }
    EXPECT_EQ(files_.copyItem(project, mount_ / "Copy"), std::nullopt);
    EXPECT_EQ(files_.moveItem(project, mount_ / "Shared").problem, std::nullopt);
    for (const fs::path& copy : {mount_ / "Copy", mount_ / "Shared"}) {
        EXPECT_EQ(readFile(copy / "report.txt"), "report");
        EXPECT_TRUE(fs::is_directory(copy / "scripts"));
    }
    EXPECT_EQ(namesIn(source_), std::vector<std::string>{"run.sh"});
}

}  // namespace
