// The program's own pictures, drawn from SVG sources compiled into the program.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace td {

inline constexpr int kItemIconCount = 18;

// The icon of the tray and of every window.
QIcon appIcon();
// 0 (or any number outside 1..18) gives an empty pixmap: no icon.
QPixmap itemIcon(int index, QSize size);
QPixmap alarmOnPicture(QSize size = QSize(32, 32));
QPixmap alarmOffPicture(QSize size = QSize(32, 32));
// The note picture of the schedule rows, and the picture of the calendar's help button.
QPixmap notePicture(QSize size = QSize(32, 32));
QPixmap helpPicture(QSize size = QSize(32, 32));
// The alarm clock that tests the alarm sound, and the trash can that takes
// what is dropped on it.
QPixmap alarmClockPicture(QSize size = QSize(32, 32));
QPixmap trashPicture(QSize size = QSize(32, 32));
// The quick menu's side picture: a small calendar, or a mouse while the options are open.
QPixmap menuPicture(bool optionsOpen, QSize size = QSize(32, 32));
// 32 x 32.
QPixmap startUpPicture();

} // namespace td
