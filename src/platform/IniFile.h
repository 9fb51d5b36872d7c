#pragma once

#include <QString>

namespace tarvik::platform {

// Private-profile settings files: sections and keys compared without case, values trimmed,
// at most 254 characters returned.
QString ReadIni(const QString &file, const QString &section, const QString &key,
                const QString &defaultValue);
// Writes one key (creating the file and section as needed); CR and LF become spaces.
// Returns false when the file cannot be written.
bool WriteIni(const QString &file, const QString &section, const QString &key,
              const QString &value);

} // namespace tarvik::platform
