#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/FileDrop.hpp"
#include "files/ReplaceDialog.hpp"
#include "files/ReplaceResponse.hpp"
#include "foundation/NotificationCenter.hpp"
#include "platform/BackgroundQueue.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"
#include "platform/MountTable.hpp"
#include "platform/UserAlerts.hpp"

namespace waypointer {

// Moves dropped items into a folder. Items whose names are taken there wait for the user's
// answer in the replace dialog; the answers are carried out here as well. The moves themselves
// run on the background queue, since copying between file systems takes as long as the data
// is large; what to move where is decided on the main thread, against the folder as it will
// be once the moves already queued are done. What fails is logged and shown to the user, one
// alert per drop. Must outlive the dialog, whose panels call back into it, and the background
// queue's work.
class FileUtil {
public:
    struct Services {
        FileManager& fileManager;
        BackgroundQueue& background;
        Log& log;
        MainQueue& queue;
        NotificationCenter& notifications;
        ReplaceDialog& dialog;
        UserAlerts& alerts;
        MountTable& mounts;
    };

    // How far a drop has got when moveFiles returns.
    struct DropOutcome {
        // Items in their place already.
        std::size_t placed = 0;
        // Items still being moved, or waiting for the user's answer.
        std::size_t underWay = 0;
    };

    explicit FileUtil(Services services);

    // Moves (or, with `move` off, copies) each item into the folder and asks about those
    // whose names are taken there. Paths are absolute.
    DropOutcome moveFiles(const std::vector<std::string>& files, const std::string& folder,
                          bool move);
    // Nothing is there at all (not merely undeterminable).
    bool isGone(const std::string& path) const;
    // A path in the folder whose name is free, made by adding " copy" or " copy N" to the
    // name's stem. Names that moves under way will take count as taken.
    std::string uniqueDestination(const std::string& fileName, const std::string& folder) const;
    // Carries out an answer of the replace dialog. Answers always move, whatever the drop
    // did; the first failure stops the rest, which stay where they are. Replace sends the
    // item there to the trash, Merge moves a folder's items into the folder of its name (a
    // drop of their own, asking about their own clashes). An answer is carried out only while
    // the folder is the one dropped on and the item there is the one the question named;
    // otherwise the item stays where it is and the user is told.
    void handleReplaceResponse(ReplaceResponse response, const std::vector<std::string>& files,
                               const std::string& folder);

private:
    using Drop = std::shared_ptr<FileDrop>;
    using Operation = std::function<FileManager::Outcome()>;
    // What puts one item in its place: the name it takes in the folder and how it gets there;
    // no operation when there is nothing to do.
    struct Placement {
        std::string name;
        Operation operation;
    };
    // Decides, when the item's turn comes, what puts it in its place.
    using PlaceOne = std::function<Placement(const std::string& file)>;

    DropOutcome moveInto(const std::vector<std::string>& files, const std::string& folder,
                         bool move, std::function<void()> settled);
    // A drop onto the folder, or none when nothing can go there; the reason is then reported.
    Drop startDrop(const std::string& folder);
    std::optional<std::string> refusalFor(const std::string& folder) const;
    void refuse(const std::string& folder, const std::string& reason);
    // Logged at once, shown to the user when the drop settles.
    void fail(FileDrop& drop, const std::string& logTitle, const std::string& reason);
    // Starts moving or copying one item; answers whether it needs the user's decision.
    bool moveOrCopyItem(const std::string& file, const Drop& drop, bool move);
    void answer(const Drop& drop, ReplaceResponse response, const std::vector<std::string>& files);
    Placement keepBoth(const Drop& drop, const std::string& file) const;
    Placement replace(const Drop& drop, const std::string& file) const;
    void merge(const Drop& drop, const std::string& file);
    void askAbout(std::vector<std::string> pending, const Drop& drop);
    // The item and the one whose name it would take, as they are now.
    Clash clashOf(const Drop& drop, const std::string& file) const;
    // What the question about the item saw; what is there now when it was never asked.
    Clash clashSeen(const Drop& drop, const std::string& file) const;

    // Where the item goes in the folder under its own name.
    static std::string targetIn(const std::string& folder, const std::string& name);
    bool isSameItem(const std::string& first, const std::string& second) const;
    // On disk or about to be; an item whose existence cannot be determined counts as absent.
    bool isTaken(const ItemIdentity& folder, const std::string& folderPath,
                 const std::string& name) const;
    std::string freeName(const ItemIdentity& folder, const std::string& folderPath,
                         const std::string& fileName) const;

    // Runs the placement in the background with its name reserved, and hands whether the item
    // is in its place to `finished` on the main thread. A failure is logged after `logTitle`.
    void transfer(const Drop& drop, Placement placement, const std::string& logTitle,
                  std::function<void(bool placed)> finished);
    // One item after the other; stops at the first that fails, so the rest stay where they
    // are.
    void moveEach(const Drop& drop, std::vector<std::string> files, PlaceOne placeOne);

    Services services_;
    // Names in folders that queued moves will take, one entry per move.
    std::multiset<std::pair<ItemIdentity, std::string>> reservedNames_;
};

}  // namespace waypointer
