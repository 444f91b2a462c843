#include "preferences/FileOrFolderDialog.hpp"

#include <QFileInfo>

namespace waypointer::linux_platform {

FileOrFolderDialog::FileOrFolderDialog(QWidget* window) : QFileDialog(window) {
    setWindowTitle(tr("Open File or Folder"));
    setWindowModality(Qt::WindowModal);
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDirectory(QDir::home());
}

// The dialog's own Open would go into a selected folder; here it takes it.
void FileOrFolderDialog::accept() {
    const QStringList selected = selectedFiles();
    if (selected.size() == 1 && QFileInfo(selected.first()).isDir()) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

}  // namespace waypointer::linux_platform
