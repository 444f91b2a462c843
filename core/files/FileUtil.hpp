#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/ReplaceDialog.hpp"
#include "files/ReplaceResponse.hpp"
#include "foundation/NotificationCenter.hpp"
#include "platform/BackgroundQueue.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/MainQueue.hpp"

namespace waypointer {

// Moves dropped items into a folder. Items whose names are taken there wait for the user's
// answer in the replace dialog; the answers are carried out here as well. The moves themselves
// run on the background queue, since copying between file systems takes as long as the data
// is large; what to move where is decided on the main thread. Must outlive the dialog, whose
// panels call back into it, and the background queue's work.
class FileUtil {
public:
    FileUtil(FileManager& fileManager, BackgroundQueue& background, Log& log, MainQueue& queue,
             NotificationCenter& notifications, ReplaceDialog& dialog);

    // Moves (or, with `move` off, copies) each item into the folder and asks about those
    // whose names are taken there. Paths are absolute.
    void moveFiles(const std::vector<std::string>& files, const std::string& folder, bool move);
    // Starts moving or copying one item; answers whether it needs the user's decision, which
    // is the case exactly when its name is taken in the folder. A failure is logged and leaves
    // the item where it is.
    bool moveOrCopyItem(const std::string& file, const std::string& folder, bool move);
    // A path in the folder whose name is free, made by adding " copy" or " copy N" to the
    // name's stem.
    std::string uniqueDestination(const std::string& fileName, const std::string& folder) const;
    // Carries out an answer of the replace dialog. Answers always move, whatever the drop
    // did; the first failure is logged and the remaining items stay where they are.
    void handleReplaceResponse(ReplaceResponse response, const std::vector<std::string>& files,
                               const std::string& folder);

private:
    // Where the item goes in the folder under its own name.
    static std::string targetIn(const std::string& folder, const std::string& file);
    // An item whose existence cannot be determined counts as absent.
    bool isTaken(const std::string& path) const;
    std::string nextFreeCopy(const std::string& fileName, const std::string& folder) const;
    void askAbout(std::vector<std::string> pending, const std::string& folder);
    using Operation = std::function<FileManager::Error()>;
    // Runs the operation in the background and hands its outcome to `finished` on the main
    // thread.
    void transfer(Operation operation, std::function<void(const FileManager::Error&)> finished);
    // Decides, when the item's turn comes, what puts it in its place.
    using PlaceOne = std::function<Operation(const std::string& file)>;
    // One item after the other; stops at the first that fails, so the rest stay where they
    // are.
    void moveEach(std::vector<std::string> files, PlaceOne placeOne);

    FileManager& fileManager_;
    BackgroundQueue& background_;
    Log& log_;
    MainQueue& queue_;
    NotificationCenter& notifications_;
    ReplaceDialog& dialog_;
};

}  // namespace waypointer
