#pragma once

#include <QFileDialog>

#include "platform/AppButtonView.hpp"

namespace waypointer::linux_platform {

// Qt's own file dialog, asking for one existing file or for one folder, attached to the window
// it is opened over. Asking for a file, Return on a folder goes into it; asking for a folder,
// the dialog shows only folders and takes the one it is in when none is selected, also an
// empty one.
class FileOrFolderDialog : public QFileDialog {
public:
    FileOrFolderDialog(FileDialogMode mode, QWidget* window);
};

}  // namespace waypointer::linux_platform
