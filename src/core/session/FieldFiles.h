#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvik::core::inline session {

// Moving files into and out of long text and long binary column values, in pieces of 16384.
enum class FieldKind { LongText, LongBinary };
inline constexpr qint64 FieldPieceSize = 16384;
// The pieces a transfer of `length` characters or bytes is made of: one piece when length is not
// greater than limit (limit < 0: always in pieces), else pieces of 16384 with the rest last.
QList<qint64> fieldPieces(qint64 length, qint64 limit);
// A file's content as a column value: text (UTF-8) or bytes. Throws UserError on a file error.
QVariant FileToField(const QString &path, FieldKind kind, qint64 limit);
// Writes a column value to a file: size -1 writes it all piece by piece, a size greater than
// limit writes that many characters or bytes in pieces, else the whole value at once.
void FieldToFile(const QVariant &value, FieldKind kind, const QString &path, qint64 size,
                 qint64 limit);

} // namespace tarvik::core::inline session
