#pragma once

#include <QFileDialog>

namespace waypointer::linux_platform {

// Qt's own file dialog, asking for one file or one folder, attached to the window it is opened
// over. Double-clicking a folder opens it; Open takes the selected item, file or folder.
class FileOrFolderDialog : public QFileDialog {
public:
    explicit FileOrFolderDialog(QWidget* window);

    void accept() override;
};

}  // namespace waypointer::linux_platform
