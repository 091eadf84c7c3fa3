/*
 * Fills the lists for browsing the file system: the roots, a folder's path with its subfolders,
 * and the files that match a pattern. Rows of the drive and folder lists carry their full path as
 * item data, and choices are read from that rather than from the shown text. The lists do not call
 * each other, so the window that holds them has to carry a path from one to the next, such as from
 * pathChanged to FileList::setPath.
 */
#include "platform/widgets/folder_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace td {

namespace {

constexpr int kIndentBlanks = 2;
const QString kRoot = QStringLiteral("/");

// Where desktops mount removable media and network shares.
bool isMediaMount(const QString& root) {
    for (const char* prefix : {"/media/", "/mnt/", "/run/media/"})
        if (root.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// Whether path lies in folder (or is it), at a folder boundary.
bool holds(const QString& folder, const QString& path) {
    // Adding a slash to the root would give "//", which no clean path starts with.
    if (folder == kRoot)
        return path.startsWith(kRoot);
    // The added slash keeps "/mnt/a" from holding "/mnt/ab".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Name order with letter case ignored, the same in every language setting.
void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to an exact comparison, so their order is fixed
        // although std::sort is not stable.
        return folded != 0 ? folded < 0 : a < b;
    });
}

QString cleanAbsolute(const QString& path) {
    // A relative path is taken from the working directory. Cleaning drops "..", doubled slashes
    // and a trailing slash, which holds() relies on; links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// ---- DriveList --------------------------------------------------------------

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    for (const QString& root : roots())
        addItem(root, root);
}

QStringList DriveList::roots() {
    QStringList found{kRoot};
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home != kRoot && QFileInfo(home).isDir())
        found << home;
    // Listed as mounted, not looked at: only a root the user picks is read.
    for (const QString& root : mediaMounts()) {
        // The home folder may itself be a media mount and is then listed once.
        if (!found.contains(root))
            found << root;
    }
    return found;
}

QStringList DriveList::mediaMountsIn(const QByteArray& table) {
    QStringList roots;
    for (const QByteArray& line : table.split('\n')) {
        // The second field is the mount point. Splitting at single blanks works because blanks
        // inside a field are escaped.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        // Blanks and the like stand as octal escapes: "\040".
        QByteArray point = fields[1];
        // Needs three characters after the backslash. The search goes on behind the decoded byte,
        // so a backslash that came from "\134" does not start another escape. "/media/My\040Disk"
        // becomes "/media/My Disk".
        for (qsizetype at = point.indexOf('\\'); at >= 0 && at + 3 < point.size();
             at = point.indexOf('\\', at + 1)) {
            bool ok = false;
            const int code = point.mid(at + 1, 3).toInt(&ok, 8);
            if (ok)
                point.replace(at, 4, QByteArray(1, char(code)));
        }
        // Decoded to text only now, since an escape stands for one byte and a character may take
        // several.
        const QString root = QDir::cleanPath(QFile::decodeName(point));
        if (isMediaMount(root) && !roots.contains(root))
            roots << root;
    }
    return roots;
}

QStringList DriveList::mediaMounts() {
    // The kernel's list where there is one, so that no other mount (a share
    // that no longer answers, say) is ever asked about itself.
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (mounts.open(QIODevice::ReadOnly)) {
        constexpr qint64 kMostBytes = 4 * 1024 * 1024;
        return mediaMountsIn(mounts.read(kMostBytes));
    }
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        if (isMediaMount(root) && volume.isValid() && volume.isReady())
            roots << root;
    }
    return roots;
}

QString DriveList::drive() const {
    return currentData().toString();
}

bool DriveList::setDriveFor(const QString& path) {
    const QString clean = cleanAbsolute(path);
    int best = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // The longest root wins: "/home/al/music" lies in both "/" and "/home/al", and the second
        // is chosen.
        if (holds(root, clean) && (best < 0 || root.size() > itemData(best).toString().size()))
            best = i;
    }
    if (best < 0)
        return false;
    // A change made by code does not emit QComboBox::activated, so only the user's choices are
    // reported there.
    setCurrentIndex(best);
    return true;
}

// ---- FolderList -------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // Copied out first, because setPath clears the list and deletes this item.
        const QString target = item->data(Qt::UserRole).toString();
        // Only an activated row emits pathChanged; a direct call of setPath does not, nor does a
        // refused folder.
        if (target != path_ && setPath(target))
            emit pathChanged(path_);
    });
}

bool FolderList::setPath(const QString& path) {
    const QString clean = cleanAbsolute(path);
    const QFileInfo info(clean);
    // Tested before anything is changed, so a refusal keeps the old path and rows. For a folder,
    // executable means it may be entered.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    path_ = clean;

    clear();
    // The path from the root down: "/", "/home", "/home/user".
    QStringList chain{kRoot};
    QString walked;
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked += QLatin1Char('/') + part;
        chain << walked;
    }
    for (int depth = 0; depth < chain.size(); ++depth) {
        // The root's fileName() is empty, so its row gets the slash directly.
        const QString name = depth == 0 ? kRoot : QFileInfo(chain[depth]).fileName();
        auto* item = new QListWidgetItem(QString(depth * kIndentBlanks, QLatin1Char(' ')) + name);
        item->setData(Qt::UserRole, chain[depth]);
        addItem(item);
    }
    // The opened folder is the last row only until the subfolders are added, so it is selected
    // here.
    setCurrentRow(count() - 1);

    QStringList subfolders =
        QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    sortNames(subfolders);
    // For "/home/al" the chain has 3 entries, giving 6 blanks, one step more than the 4 of the
    // folder's own row.
    const QString indent(chain.size() * kIndentBlanks, QLatin1Char(' '));
    // Left empty for the root, so a subfolder's path becomes "/etc" and not "//etc".
    const QString base = clean == kRoot ? QString() : clean;
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(indent + name);
        item->setData(Qt::UserRole, base + QLatin1Char('/') + name);
        addItem(item);
    }
    return true;
}

// ---- FileList ---------------------------------------------------------------

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern;
    refill();
}

void FileList::setPath(const QString& folder) {
    path_ = cleanAbsolute(folder);
    refill();
}

void FileList::refill() {
    clear();
    // A pattern may be set before any folder; an empty path would make QDir list the working
    // directory.
    if (path_.isEmpty())
        return;
    QDir dir(path_);
    // "*.wav;*.mp3" gives two filters. An empty pattern gives none, which lists all files.
    dir.setNameFilters(pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // Name filters ignore letter case without QDir::CaseSensitive: "RING.WAV" is listed too.
    dir.setFilter(QDir::Files);
    QStringList names = dir.entryList();
    sortNames(names);
    addItems(names);
}

QString FileList::selectedFileName() const {
    const QListWidgetItem* item = currentItem();
    // The current row can be unselected, so being current is not enough.
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace td
