// The private runtime folder the program names where the session names none:
// made owner-only, a loose mode mended, and never a link, a file or another
// user's folder of that name.
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime_folder.h"

using namespace td;

namespace {

// The first four tests hand privateRuntimeFolder a fresh temporary folder as the parent and a user
// id, then compare the path it returns with the one folderIn builds. The last test calls
// provideRuntimeFolder, which takes no arguments and is steered through XDG_RUNTIME_DIR and TMPDIR
// instead. A refusal shows as an empty string. Modes are read with lstat, so a link is not
// followed, and 0 means that nothing could be read at the path.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

std::string folderIn(const QTemporaryDir& dir) {
    return dir.path().toStdString() + "/tallyday-runtime-" + std::to_string(getuid());
}

// Restores an environment variable as it was.
struct EnvGuard {
    // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
    const char* name;
    bool had;
    // A copy, because a later setenv may overwrite what getenv pointed to.
    std::string value;
    explicit EnvGuard(const char* n) : name(n), had(std::getenv(n) != nullptr) {
        if (had)
            value = std::getenv(n);
    }
    // A variable that was absent is removed again rather than left behind as an empty one.
    ~EnvGuard() {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
};

} // namespace

class RuntimeFolderTest : public QObject {
    Q_OBJECT
private slots:
    void aFreshFolderIsMadeOwnerOnly();
    void aLooseModeIsMended();
    void aLinkOrAFileOfThatNameIsNotUsed();
    void anotherUsersFolderIsNotUsed();
    void theSessionsOwnFolderIsKeptAndNoneGetsThePrivateOne();
};

void RuntimeFolderTest::aFreshFolderIsMadeOwnerOnly() {
    QTemporaryDir base;
    const std::string got = privateRuntimeFolder(base.path().toStdString(), getuid());
    QCOMPARE(got, folderIn(base));
    QCOMPARE(modeOf(got), 0700u);
}

void RuntimeFolderTest::aLooseModeIsMended() {
    QTemporaryDir base;
    const std::string dir = folderIn(base);
    QCOMPARE(mkdir(dir.c_str(), 0755), 0);
    // The mode given to mkdir is cut by the umask, so chmod sets the loose mode exactly.
    QCOMPARE(chmod(dir.c_str(), 0777), 0);
    QCOMPARE(privateRuntimeFolder(base.path().toStdString(), getuid()), dir);
    QCOMPARE(modeOf(dir), 0700u);
}

void RuntimeFolderTest::aLinkOrAFileOfThatNameIsNotUsed() {
    QTemporaryDir base, elsewhere;
    const std::string dir = folderIn(base);
    // Starting from 0755 makes a followed link visible: mending the target would turn it into
    // 0700.
    QCOMPARE(chmod(elsewhere.path().toUtf8().constData(), 0755), 0);
    QCOMPARE(symlink(elsewhere.path().toUtf8().constData(), dir.c_str()), 0);
    QCOMPARE(privateRuntimeFolder(base.path().toStdString(), getuid()), std::string());
    QCOMPARE(modeOf(elsewhere.path().toStdString()), 0755u); // the link's target untouched

    QTemporaryDir other;
    const std::string file = folderIn(other);
    // A failed open gives -1, which close then rejects, so one check covers both calls.
    QVERIFY(close(open(file.c_str(), O_CREAT | O_WRONLY, 0600)) == 0);
    QCOMPARE(privateRuntimeFolder(other.path().toStdString(), getuid()), std::string());
}

void RuntimeFolderTest::anotherUsersFolderIsNotUsed() {
    QTemporaryDir base;
    const std::string dir = folderIn(base);
    QCOMPARE(mkdir(dir.c_str(), 0700), 0);
    // The folder is this user's: asked for as another user's, it is refused.
    QCOMPARE(privateRuntimeFolder(base.path().toStdString(), getuid() + 1), std::string());
}

void RuntimeFolderTest::theSessionsOwnFolderIsKeptAndNoneGetsThePrivateOne() {
    EnvGuard runtime("XDG_RUNTIME_DIR"), tmp("TMPDIR");
    QTemporaryDir session, base;
    setenv("XDG_RUNTIME_DIR", session.path().toUtf8().constData(), 1);
    setenv("TMPDIR", base.path().toUtf8().constData(), 1);
    QCOMPARE(provideRuntimeFolder(), session.path().toStdString());
    QCOMPARE(modeOf(folderIn(base)), 0u); // nothing made

    unsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(provideRuntimeFolder(), folderIn(base));
    // The call also sets the variable for this process, which the guard undoes.
    QCOMPARE(std::string(std::getenv("XDG_RUNTIME_DIR")), folderIn(base));
    QCOMPARE(modeOf(folderIn(base)), 0700u);
}

QTEST_GUILESS_MAIN(RuntimeFolderTest)
#include "runtime_folder_test.moc"
