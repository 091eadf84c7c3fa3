// The wallpaper's picture: the screen captured below the overview's title bar
// onto a white surface of the screen's size, and saved as a BMP file.
#pragma once

#include <QImage>
#include <string>

class QWidget;

namespace td {

// Makes surface a white picture of the screen's size (in device pixels) and
// copies onto its top the screen from the first row of window's client area
// down, so the window's title bar is left out and the last rows stay white.
// Where the desktop lets no program read the screen, window's own picture
// stands in.
void captureForm(QImage& surface, QWidget& window);

// Writes the picture as a BMP file, replacing the old one whole. False when
// it could not be written; nothing is told.
[[nodiscard]] bool saveWallpaperFile(const QImage& picture, const std::string& path);

} // namespace td
