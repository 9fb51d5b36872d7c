#pragma once

#include "platform/Db.h"

#include <QString>
#include <QVariant>

namespace tarvik::core::inline session {

// The default when the value is Null (or no value at all), else the value unchanged.
QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue);

// Runs one statement in its own transaction. A failure rolls back, is shown with the server's
// message and gives false; nothing is committed after an error.
bool ExecuteInTransaction(const platform::Db &connection, const QString &sql,
                          const QVariantList &params = {});

// True when the text is a date; otherwise shows "Invalid Date.           ".
bool IsValidDate(const QString &text);
// True when the text is a date within vdSDATE..vdEDATE; otherwise shows why.
bool IsDateInFinancialYear(const QString &text);

// Takes a statement and does nothing with it.
void SqlStub(const QString &sql);

} // namespace tarvik::core::inline session
