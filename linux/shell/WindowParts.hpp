#pragma once

#include <QIcon>
#include <QLabel>
#include <QList>
#include <QString>
#include <QVBoxLayout>

namespace waypointer::linux_platform {

// The program's icon: the one installed in the icon theme, else the one built in.
QIcon programIcon();
// The program's icon at a size, named for screen readers.
QLabel* programIconLabel(int size);
// A window's first line: larger and bold.
QLabel* headlineLabel(const QString& text);
// A paragraph of plain text, wrapped to a width of so many average characters of its font, so
// that a larger font makes a wider paragraph rather than a taller one.
QLabel* paragraphLabel(const QString& text, int characters);
// Lays a message window out: the program's icon on the left, the text beside it with the
// buttons below it on the right, the window fixed to the size of its contents.
void layOutBesideProgramIcon(QWidget& window, QVBoxLayout* text, const QList<QWidget*>& buttons);

}  // namespace waypointer::linux_platform
