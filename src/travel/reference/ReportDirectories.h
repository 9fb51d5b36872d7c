#pragma once

#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// The invoice report directories of the print conditions. The report control takes the report
// folder Reports/SQL of the program folder or one plain folder directly inside it, so a
// condition names "" (the report folder) or a backslash and that folder's name ("\Agency").
// Paths are compared canonically (links resolved), never by their text.

// Reports/SQL of the program folder.
QString reportsRoot();
// The text a chosen directory is stored as: "" for the root itself, "\" + name for a folder
// directly inside it; nothing for any other place (outside, nested deeper, missing).
std::optional<QString> reportDirectoryText(const QString &root, const QString &chosenPath);
// The absolute path a stored text names, when it names the root ("") or an existing folder
// directly inside it; nothing for a typed absolute path, "..", a nested or a missing folder.
std::optional<QString> reportDirectoryPath(const QString &root, const QString &text);

} // namespace tarvik::travel::reference
