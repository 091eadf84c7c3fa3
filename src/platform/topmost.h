// Putting a window above all others, or back among them, keeping its place, size and visibility.
#pragma once

class QWidget;

namespace td {

// Under Wayland no compositor keeps a client's window above the others on its
// asking, and a change of the flag would make Qt create the window's surface
// anew: there the window only asks for attention when put on top.
void setTopmost(QWidget* window, bool on);

// A shown window asks to come to the front and take the focus (under Wayland
// through the compositor's activation protocol, which may instead mark it as
// wanting attention), and under Wayland is marked urgent as well. Nothing
// waits for the compositor to do it.
void askForAttention(QWidget* window);

} // namespace td
