#pragma once

#include "platform/Db.h"

#include <QString>
#include <functional>

namespace tarvik::core::inline posting {

// How LockTransactionType waits: tries, the pause between them, and who this workstation is.
struct LockSettings {
    int tries = 10000;
    int waitMilliseconds = 500;
    // Pauses between tries; the default sleeps and keeps the status bar painted.
    std::function<void(int milliseconds)> wait;
    // This workstation's address; empty means the local IP address.
    QString address;
};

// The workstation's local IP address (the first non-loopback IPv4 one, else 127.0.0.1).
QString localAddress();

// Takes the NWConn row of the transaction type for this workstation, waiting while another
// holds it; false when the last try passes without the lock, or the type has no row. The row
// records its holder (PostgreSQL: the server backend; SQLite: process id and host), and a lock
// whose holder has ended (a killed program, a dropped connection) is taken over at once. A
// holder that cannot be checked (another host's process on SQLite, a row without a holder) is
// waited for.
bool LockTransactionType(const platform::Db &connection, qint64 transactionType,
                         const LockSettings &settings = {});
// On the company connection with the standard tries and pause.
bool LockTransactionType(qint64 transactionType);

// Frees the lock whatever workstation holds it.
void UnlockTransactionType(const platform::Db &connection, qint64 transactionType);
void UnlockTransactionType(qint64 transactionType);

} // namespace tarvik::core::inline posting
