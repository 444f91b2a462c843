/*
 * Sets up a Qt file dialog for one of two uses, with `folder` choosing the title, file mode,
 * filter and button text together.
 */
#include "preferences/FileOrFolderDialog.hpp"

namespace waypointer::linux_platform {

FileOrFolderDialog::FileOrFolderDialog(FileDialogMode mode, QWidget* window) : QFileDialog(window) {
    const bool folder = mode == FileDialogMode::folder;
    setWindowTitle(folder ? tr("Choose Folder") : tr("Choose File"));
    // Blocks the window beneath and its ancestors, while the program's other windows stay usable.
    setWindowModality(Qt::WindowModal);
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    setOption(QFileDialog::ShowDirsOnly, folder);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, folder ? tr("Choose") : tr("Open"));
    setDirectory(QDir::home());
}

}  // namespace waypointer::linux_platform
