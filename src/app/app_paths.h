// Where the program keeps its files (appPath, the data folder), and the
// filling of that folder with the files shipped with the program.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace td {

// Everything the choice of appPath depends on, gathered once so the rule can be
// followed without touching the environment.
struct AppPathInputs {
    QString tallydayHome;           // $TALLYDAY_HOME; empty when unset
    QString exeDir;                 // the folder that holds the program file
    bool exeDirHasSettings = false; // exeDir holds a NOTE.INI: a portable folder
    QString xdgDataHome;            // $XDG_DATA_HOME; empty when unset
    QString homeDir;                // $HOME
};

AppPathInputs currentAppPathInputs();

// TALLYDAY_HOME when set; else the program's folder when it already holds a
// NOTE.INI (a portable folder, such as one copied from the Windows program);
// else $XDG_DATA_HOME/tallyday (default ~/.local/share/tallyday). Reads only.
QString resolveAppPath(const AppPathInputs& in);

// Folders that may hold the shipped files: the program's folder (the build
// tree) and the install's share folder (<prefix>/share/tallyday-shipped), those that exist.
QStringList shippedFileSources(const QString& exeDir);

// Creates appPath and its data folder when missing, and gives it each shipped
// file (wave/, data/, pics/, VeyPics/, readme.txt) once, from the first source
// that has it: a file already there is never overwritten, and a file the data
// folder was given (or already had) is never given again, so one the user
// removed on purpose (wave/finale.wav, to end without the closing sound) stays
// removed. What was given is remembered in the data folder's ".shipped". A
// folder made by the Windows program, which has no such record, gets what it
// lacks at its first start here. Copies follow the umask.
void prepareAppFolder(const QString& appPath, const QStringList& sources);

} // namespace td
