#include "core/posting/TransactionLock.h"

#include "core/session/CompanyContext.h"
#include "core/session/RunTimeState.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace tarvik::core::inline posting {

namespace {
constexpr int kProgressPanel = 2;

void setProgress(const QString &text) {
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(kProgressPanel, text);
}

void defaultWait(int milliseconds) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(ulong(milliseconds));
}

// Clears the progress panel however the lock attempt ends.
struct ProgressCleaner {
    ~ProgressCleaner() { setProgress(QString()); }
};

// Who holds a lock, in a form that can be checked for life from another workstation's session:
// PostgreSQL, the server backend of the connection (no host); SQLite, this process on this host.
struct LockHolder {
    qint64 pid = 0;
    QString host;
};

LockHolder thisHolder(const platform::Db &connection) {
    if (connection.backend() == platform::Backend::Postgres)
        return {platform::toInteger(connection.scalar(QStringLiteral("SELECT pg_backend_pid()"))),
                QString()};
    return {QCoreApplication::applicationPid(), QSysInfo::machineHostName()};
}

bool processRuns(qint64 pid) {
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
#endif
}

// True only when the holder is known to have ended. A row without a holder (taken by an older
// program or by hand) and a process on another host cannot be checked: they are waited for.
bool holderEnded(const platform::Db &connection, const platform::Row &row) {
    if (row.integer(QStringLiteral("USERACTIVE")) == 0 || row.isNull(QStringLiteral("HOLDERPID")))
        return false;
    const qint64 pid = row.integer(QStringLiteral("HOLDERPID"));
    const QString host = row.text(QStringLiteral("HOLDERHOST"));
    if (connection.backend() == platform::Backend::Postgres)
        return host.isEmpty() &&
               platform::toInteger(connection.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid})) ==
                   0;
    return host == QSysInfo::machineHostName() && !processRuns(pid);
}

} // namespace

QString localAddress() {
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

bool LockTransactionType(const platform::Db &connection, qint64 transactionType,
                         const LockSettings &settings) {
    const QString address = settings.address.isEmpty() ? localAddress() : settings.address;
    const auto wait = settings.wait ? settings.wait : defaultWait;
    WaitPointer hourglass;
    ProgressCleaner cleaner;
    const LockHolder self = thisHolder(connection);
    for (int attempt = 1; attempt <= settings.tries; ++attempt) {
        // One conditional update: only a free row is taken, so two workstations never both win.
        const int changed = connection.exec(
            QStringLiteral("UPDATE NWConn SET SYNAME = ?, USERACTIVE = 1, HOLDERPID = ?, "
                           "HOLDERHOST = ? WHERE TRTYPE = ? AND USERACTIVE = 0"),
            {address, self.pid, self.host, transactionType});
        if (changed == 1)
            return true;
        const auto holder = connection.row(
            QStringLiteral("SELECT SYNAME, USERACTIVE, HOLDERPID, HOLDERHOST FROM NWConn WHERE "
                           "TRTYPE = ?"),
            {transactionType});
        // A type without a row can never be locked; waiting for it would only block the user.
        if (!holder)
            return false;
        // A lock left by a session that has ended is taken over, again only if nobody else did.
        if (holderEnded(connection, *holder)) {
            const int takenOver = connection.exec(
                QStringLiteral("UPDATE NWConn SET SYNAME = ?, USERACTIVE = 1, HOLDERPID = ?, "
                               "HOLDERHOST = ? WHERE TRTYPE = ? AND USERACTIVE = 1 AND "
                               "HOLDERPID = ? AND COALESCE(HOLDERHOST, '') = COALESCE(?, '')"),
                {address, self.pid, self.host, transactionType,
                 holder->integer(QStringLiteral("HOLDERPID")),
                 holder->text(QStringLiteral("HOLDERHOST"))});
            if (takenOver == 1) {
                qCInfo(platform::logPosting)
                    << "Transaction type" << transactionType << "was locked by"
                    << holder->text(QStringLiteral("SYNAME")) << "in a session that has ended";
                return true;
            }
            continue;
        }
        setProgress(QStringLiteral("Please Wait, Locked By  ----> ") +
                    holder->text(QStringLiteral("SYNAME")) + QStringLiteral(" <---- [ ") +
                    QString::number(attempt) + QStringLiteral(" ]"));
        if (attempt < settings.tries)
            wait(settings.waitMilliseconds);
    }
    return false;
}

bool LockTransactionType(qint64 transactionType) {
    return LockTransactionType(rt().voConData, transactionType);
}

void UnlockTransactionType(const platform::Db &connection, qint64 transactionType) {
    connection.exec(
        QStringLiteral("UPDATE NWConn SET SYNAME = '0', USERACTIVE = 0, HOLDERPID = NULL, "
                       "HOLDERHOST = NULL WHERE TRTYPE = ?"),
        {transactionType});
}

void UnlockTransactionType(qint64 transactionType) {
    UnlockTransactionType(rt().voConData, transactionType);
}

} // namespace tarvik::core::inline posting
