/*
 * Reads, adds and edits the rows of HOTE100, a code with its description. A window takes a
 * StoredCopy with roomTypeCopy before it reads the description, so that a change made meanwhile
 * can be noticed. saveRoomType then checks the code and writes in one transaction, and its result
 * tells the caller which write ran.
 */
#include "travel/reference/RoomTypes.h"

#include "core/session/RecordRefusal.h"
#include "platform/RowWriter.h"

namespace tarvik::travel::reference {

std::optional<QString> roomTypeDescription(const platform::Db &db, const QString &type) {
    const auto r =
        db.row(QStringLiteral("SELECT DESCRIPTION FROM HOTE100 WHERE ROOMTYPE = ?"), {type});
    // A missing row and an empty description stay apart: the first gives nullopt, the second a
    // string that is empty.
    if (!r)
        return std::nullopt;
    return r->text(QStringLiteral("DESCRIPTION"));
}

platform::StoredCopy roomTypeCopy(const platform::Db &db, const QString &type) {
    return platform::StoredCopy::read(db, {{QStringLiteral("HOTE100"), {{"ROOMTYPE", type}}}});
}

RoomTypeSaved saveRoomType(const platform::Db &db, RoomTypeEdit edit, const QString &type,
                           const QString &description) {
    if (type.isEmpty())
        throw core::RecordRefused({QStringLiteral("Enter room type."), QStringLiteral("txtType")});
    platform::Transaction tx(db);
    const bool onFile =
        db.row(QStringLiteral("SELECT ROOMTYPE FROM HOTE100 WHERE ROOMTYPE = ?"), {type})
            .has_value();
    // The mode None is refused here too, so a code on file gets through only while it is being
    // edited.
    if (onFile && edit != RoomTypeEdit::Editing)
        throw core::RecordRefused({QStringLiteral("Room Type Already Exist!"), QString()});
    RoomTypeSaved saved = RoomTypeSaved::Nothing;
    if (edit == RoomTypeEdit::Adding) {
        platform::insertRow(
            db, QStringLiteral("HOTE100"),
            {{QStringLiteral("ROOMTYPE"), type}, {QStringLiteral("DESCRIPTION"), description}});
        saved = RoomTypeSaved::Added;
    } else if (edit == RoomTypeEdit::Editing) {
        db.exec(QStringLiteral("UPDATE HOTE100 SET DESCRIPTION = ? WHERE ROOMTYPE = ?"),
                {description, type});
        saved = RoomTypeSaved::Updated;
    }
    tx.commit();
    return saved;
}

QString roomTypePickSql() {
    return QStringLiteral("SELECT ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE FROM HOTE100");
}

} // namespace tarvik::travel::reference
