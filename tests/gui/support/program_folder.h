// A program folder of the test's own, removed when the test ends, and the
// state of a run that points at it: the fixture most window tests start from.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include "state/app_state.h"

namespace tdtest {

struct ProgramFolder {
    QTemporaryDir dir;
    td::AppState state;

    // withDataFolder: the data folder made as well, as the start-up makes it.
    explicit ProgramFolder(bool withDataFolder = false);

    // A file below the program folder, by its path from there.
    QString file(const QString& name) const { return dir.path() + "/" + name; }
    // A silent wave of ms milliseconds in the sound folder: wave/<name>.
    void addSound(const QString& name, int ms) const;
};

} // namespace tdtest
