/*
 * Copies files into column values and back, both directions using fieldPieces to decide the piece
 * sizes. A failed open, a short read or a failed write throws UserError with the path.
 */
#include "core/session/FieldFiles.h"

#include "platform/Errors.h"

#include <QFile>

namespace tarvik::core::inline session {

QList<qint64> fieldPieces(qint64 length, qint64 limit) {
    QList<qint64> pieces;
    if (limit >= 0 && length <= limit) {
        pieces << length;
        return pieces;
    }
    // 40000 bytes give 16384, 16384 and 7232; a length of 0 gives no piece.
    for (qint64 done = 0; done < length; done += FieldPieceSize)
        pieces << qMin(FieldPieceSize, length - done);
    return pieces;
}

QVariant FileToField(const QString &path, FieldKind kind, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
    QByteArray bytes;
    for (qint64 piece : fieldPieces(file.size(), limit)) {
        const QByteArray part = file.read(piece);
        // A short read is an error, so a file that shrinks meanwhile is not stored cut off.
        if (part.size() != piece)
            throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
        bytes += part;
    }
    if (kind == FieldKind::LongText)
        return QString::fromUtf8(bytes);
    return bytes;
}

void FieldToFile(const QVariant &value, FieldKind kind, const QString &path, qint64 size,
                 qint64 limit) {
    QByteArray bytes =
        kind == FieldKind::LongText ? value.toString().toUtf8() : value.toByteArray();
    QFile file(path);
    // Truncation happens on opening, so the old content is gone even if a write then fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
    QList<qint64> pieces;
    // qMin keeps the reads inside the buffer: a size of 20000 over the limit writes 16384 and 3616
    // bytes, but only 12000 when the value holds no more.
    if (size == -1)
        pieces = fieldPieces(bytes.size(), -1);
    else if (size > limit)
        pieces = fieldPieces(qMin<qint64>(size, bytes.size()), -1);
    else
        pieces << bytes.size();
    qint64 at = 0;
    for (qint64 piece : pieces) {
        if (file.write(bytes.constData() + at, piece) != piece)
            throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
        at += piece;
    }
}

} // namespace tarvik::core::inline session
