// The drive, folder and file lists of the windows that choose a file: a
// combo of the roots to browse from (the file system's root, the home folder,
// mounted media), a list of the chosen folder's path and its subfolders, and
// a list of the files of a folder that match a pattern. A folder that cannot
// be read is refused and leaves the lists as they were.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace td {

// The roots, each a folder path; a change of the chosen one by the user is
// reported by QComboBox::activated.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // "/", the home folder and the mounted media, those that exist.
    static QStringList roots();
    // The mount points under /media, /mnt and /run/media, read from the
    // kernel's mount table; mediaMountsIn reads them from a table's bytes.
    static QStringList mediaMounts();
    static QStringList mediaMountsIn(const QByteArray& table);
    QString drive() const;
    // Chooses the root that holds path (the longest one that does); false
    // when none does.
    bool setDriveFor(const QString& path);
};

// The folder's path from the root down, each folder one row indented by its
// depth, then its subfolders one step further in. Activating a row (double
// click, Enter) opens that folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Opens the folder; false, and nothing changes, when it is no readable
    // folder.
    bool setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

private:
    QString path_;
};

// The files of a folder whose names match the pattern, letter case ignored,
// in name order. An unreadable folder lists nothing.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    void setPattern(const QString& pattern); // "*.wav"
    void setPath(const QString& folder);
    QString path() const { return path_; }
    // The selected file's name; empty when no file is selected.
    QString selectedFileName() const;

private:
    void refill();

    QString path_;
    QString pattern_ = QStringLiteral("*");
};

} // namespace td
