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

} // namespace tarvik::platform
