// Where the program keeps its files (appPath), and the first-start filling of a
// per-user folder with the files shipped beside the program.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace td {

// Everything the choice of appPath depends on, gathered once so the rule can be
// followed without touching the environment.
struct AppPathInputs {
    QString tallydayHome; // $TALLYDAY_HOME; empty when unset
    QString exeDir;       // the folder that holds the program file
    bool exeDirWritable = false;
    QString xdgDataHome; // $XDG_DATA_HOME; empty when unset
    QString homeDir;     // $HOME
};

AppPathInputs currentAppPathInputs();

// TALLYDAY_HOME when set; else the program's folder when it is writable; else
// $XDG_DATA_HOME/tallyday (default ~/.local/share/tallyday). Reads only.
QString resolveAppPath(const AppPathInputs& in);
// True when resolveAppPath chose the per-user folder, which gets the shipped files.
bool usesPerUserFolder(const AppPathInputs& in);

// Folders that may hold the shipped files: the program's folder and the
// install's share folder (<prefix>/share/tallyday), those that exist.
QStringList shippedFileSources(const QString& exeDir);

// Creates appPath and its data folder when missing. When appPath is a per-user
// folder apart from the program (fillFromShipped), copies the shipped files
// (wave/, data/, pics/, VeyPics/, readme.txt) from the first source that has
// each of them; a file already there is never overwritten.
void prepareAppFolder(const QString& appPath, const QStringList& sources, bool fillFromShipped);

} // namespace td
