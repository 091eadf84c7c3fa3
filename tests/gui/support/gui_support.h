// Shared helpers of the window tests: a silent wave file made in code, finding a
// control by its name, and file bytes in and out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <vector>

namespace tdtest {

// A silent 16-bit mono PCM wave of the given length at the given rate.
QByteArray silentWav(int ms, int rate = 8000);

// The control of type T named name inside window; the test run stops with the
// name when there is none, so a renamed control is told at once.
template <typename T> T* control(const QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s of the expected kind in %s", qPrintable(name),
               qPrintable(window->objectName()));
    return found;
}

// Writes the bytes to path, making its folder; the test run stops when it cannot.
void writeBytes(const QString& path, const QByteArray& bytes);
// The bytes of the file, or "<missing>" when it cannot be read.
QByteArray readBytes(const QString& path);

// A key as a user presses it, with its modifiers.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// Presses each key where the keyboard's focus is then (window itself while
// none of its controls has it), as the user's keyboard does.
void pressKeys(QWidget* window, const std::vector<Key>& keys);

} // namespace tdtest
