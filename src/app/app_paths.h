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
// tree) and the install's share folder (<prefix>/share/tallyday), those that exist.
QStringList shippedFileSources(const QString& exeDir);

// Creates appPath and its data folder when missing, and gives it every shipped
// file (wave/, data/, pics/, VeyPics/, readme.txt) it lacks, from the first
// source that has it; a file already there is never overwritten. Run on every
// start, so a data folder never goes without its sounds.
void prepareAppFolder(const QString& appPath, const QStringList& sources);

} // namespace td
