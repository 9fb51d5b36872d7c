#pragma once

#include <QString>

namespace tarvik::platform {

// The folder that holds Morvane.ini, the data-source registry and the companion programs:
// the executable's folder, unless MORVANE_HOME names another.
QString programFolder();
// programFolder() + "/" + name.
QString programFile(const QString &name);
// The settings file Morvane.ini.
QString settingsFile();
// Makes a file (read and write) or folder (also entered) of the installation its owner's
// alone; nothing for a path that does not exist. False when the permissions cannot be set.
bool keepToOwner(const QString &path);

// A file kept by its place relative to the program folder (a company's CPATH), so that an
// installation can be moved or copied: resolved against the program folder; an absolute path
// (an older installation's) stays as it is.
QString programPath(const QString &path);
// The path to keep for a file: relative to the program folder ("001/Accounts.db") when it lies
// inside it, else absolute.
QString keptProgramPath(const QString &path);

} // namespace tarvik::platform
