#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "files/PendingOperation.hpp"

namespace waypointer::linux_platform {

// Where file operations write down what they are doing: one small file per operation in
// flight, replaced atomically and synced before each step that changes the disk, and removed
// when the operation is over. Each running program holds a lock of its own (a locked file,
// which the system releases however the program ends); the records of a program that no
// longer holds its lock are those of operations it was interrupted in.
//
// In the folder: <owner>.lock, <owner>-<n>.journal, the temporaries of their atomic writes,
// and <owner>.spare, space set aside from the start for the records: a full disk there must
// not stop a move to another drive, the moment users free space. The owner is 16 hexadecimal
// digits, new for every program run.
class OperationJournal {
public:
    explicit OperationJournal(std::filesystem::path folder);
    ~OperationJournal();
    OperationJournal(const OperationJournal&) = delete;
    OperationJournal& operator=(const OperationJournal&) = delete;

    // The record of one operation in flight; it goes when the operation is over, completed or
    // failed having undone its steps.
    class Record {
    public:
        // Writes down what the operation is about to do. Throws FileOperationError when that
        // cannot be written: the operation must not start then.
        Record(OperationJournal& journal, const PendingOperation& operation);
        ~Record();
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        // Writes down how far the operation has got, before its next step.
        void write(const PendingOperation& operation);

    private:
        OperationJournal& journal_;
        std::filesystem::path file_;
    };

    using Recover = std::function<void(const PendingOperation& operation)>;
    using Unreadable =
        std::function<void(const std::filesystem::path& record, const std::string& reason)>;
    // Hands each operation that a program was interrupted in (an earlier run of this one, or
    // another's that has ended) to `recover`, and then removes its record. A record that
    // cannot be read stays where it is and goes to `unreadable`.
    void takeOverInterrupted(const Recover& recover, const Unreadable& unreadable);

private:
    std::filesystem::path nextRecordFile();
    void claimOwnLock();
    // Sets space aside for the records, as far as there is any.
    void reserveSpace();
    // Gives the space set aside back to the disk, for a record that needs it.
    bool releaseSpace();
    void takeOverRecordsOf(const std::string& owner, const Recover& recover,
                           const Unreadable& unreadable);

    const std::filesystem::path folder_;
    std::mutex mutex_;
    int lock_ = -1;
    std::string owner_;
    unsigned long long records_ = 0;
};

}  // namespace waypointer::linux_platform
