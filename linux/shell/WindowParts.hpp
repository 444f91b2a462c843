#pragma once

#include <QLabel>
#include <QString>

namespace waypointer::linux_platform {

// The program's icon at a size, named for screen readers.
QLabel* programIconLabel(int size);
// A window's first line: larger and bold.
QLabel* headlineLabel(const QString& text);
// A paragraph of plain text, wrapped to the given width.
QLabel* paragraphLabel(const QString& text, int width);

}  // namespace waypointer::linux_platform
