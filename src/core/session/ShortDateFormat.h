#pragma once

#include <QDate>
#include <QString>

namespace tarvik::core::inline session {

// The program's own short-date setting (General.ShortDateFormat in Morvane.ini) stands in for
// the system locale's; without the key it reads the system locale's short format.
// Formats use Qt's date notation, which matches the Windows picture ("dd/MMM/yyyy").

// Locale items that GetLocaleString answers.
constexpr int LOCALE_SSHORTDATE = 0x1F;
// The format that start-up sets: "dd/MMM/yyyy".
QString programDateFormat();

// Writes the program's short date format setting; false when the settings file cannot be
// written. The set-up companion writes programDateFormat(), so a new installation starts without
// the date-format question.
bool writeShortDateFormat(const QString &format);

// One item of the user's locale; "" for an item that cannot be read.
QString GetLocaleString(int item);
// Keeps the current short format in vsPreviousDateFormat and sets "dd/MMM/yyyy"; "Failed" when
// the setting cannot be written.
void SetShortDateFormat();
// Writes vsPreviousDateFormat back; nothing when no format was kept.
void RestoreShortDateFormat();

// A date as text in the current short date format (English month names).
QString shortDateText(const QDate &date);
// Reads a typed date: "05/Apr/2006" and its variants, ISO, the current short format, or a whole
// date in figures, day first ("01/04/2026"); a time of day after the date is dropped. An invalid
// QDate when the text is no date.
QDate parseDateText(const QString &text);

} // namespace tarvik::core::inline session
