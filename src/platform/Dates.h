#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvik::platform::dates {

// The program's display form of a date: "05/Apr/2006" (English month names, whatever the locale).
QString toDisplay(const QDate &date);
// Parses "05/Apr/2006", "5/apr/2006", "05-Apr-2006" and ISO "2006-04-05"; an invalid QDate otherwise.
QDate parseDisplay(const QString &text);
// A date typed into a date cell: what parseDisplay reads, a whole date in figures ("20/12/2026",
// day first), or a day alone ("20": that day of `near`'s month); an invalid QDate otherwise.
QDate parseTyped(const QString &text, const QDate &near);
// Storage form "yyyy-MM-dd".
QString toIso(const QDate &date);
// A bound value for a DATE column (null for an invalid date).
QVariant toVariant(const QDate &date);
// Reads a DATE (or timestamp) value from either back end.
QDate fromVariant(const QVariant &value);
// English three-letter month abbreviation, 1..12.
QString monthAbbrev(int month);

} // namespace tarvik::platform::dates
