#pragma once

#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// Hotel room types (HOTE100): a code, unique, and its description. Codes and descriptions are
// stored as typed.
//
//     switch (saveRoomType(db, RoomTypeEdit::Adding, type, description)) { ... }

enum class RoomTypeEdit { None, Adding, Editing };
enum class RoomTypeSaved { Nothing, Added, Updated };

// The description of a room type; nothing for a code not on file.
std::optional<QString> roomTypeDescription(const platform::Db &db, const QString &type);

// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy roomTypeCopy(const platform::Db &db, const QString &type);

// The save, in one transaction: an empty code is refused ("Enter room type."), so is a code on
// file unless the type is being edited ("Room Type Already Exist!"); adding inserts, editing
// changes the description; with neither nothing is written. Refusals are RecordRefused.
RoomTypeSaved saveRoomType(const platform::Db &db, RoomTypeEdit edit, const QString &type,
                           const QString &description);

// The room type pick list.
QString roomTypePickSql();

} // namespace tarvik::travel::reference
