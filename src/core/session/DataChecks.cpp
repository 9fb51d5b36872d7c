/*
 * Small data checks, a Null replacement and a one-statement runner. The checks and the runner tell
 * the user about a failure themselves and return only true or false. The date checks read their
 * text through parseDateText, and the year check needs the current company's start and end dates
 * in the run-time state.
 */
#include "core/session/DataChecks.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "platform/Messages.h"

namespace tarvik::core::inline session {

using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {
void tell(const QString &text) {
    Messages::inform(text, programTitle());
}
const QString kInvalidDate = QStringLiteral("Invalid Date.           ");
} // namespace

QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue) {
    // Zero is a value and comes back unchanged; only Null or an invalid variant gives the default.
    if (!value.isValid() || value.isNull())
        return defaultValue;
    return value;
}

bool ExecuteInTransaction(const platform::Db &connection, const QString &sql,
                          const QVariantList &params) {
    try {
        platform::Transaction tx(connection);
        connection.exec(sql, params);
        tx.commit();
        return true;
    } catch (const platform::UserError &e) {
        // The transaction has rolled back on leaving the block.
        Messages::show(e.message(), programTitle(), Buttons::Ok, Icon::Critical);
        return false;
    }
}

bool IsValidDate(const QString &text) {
    if (parseDateText(text).isValid())
        return true;
    tell(kInvalidDate);
    return false;
}

bool IsDateInFinancialYear(const QString &text) {
    const QDate date = parseDateText(text);
    if (!date.isValid()) {
        tell(kInvalidDate);
        return false;
    }
    // Both ends count: in a year from 1 January to 31 December 2005, the 31st passes and 1 January
    // 2006 does not.
    if (rt().vdSDATE <= date && date <= rt().vdEDATE)
        return true;
    tell(QStringLiteral("Date should be within the Financial Year."));
    return false;
}

void SqlStub(const QString &) {}

} // namespace tarvik::core::inline session
