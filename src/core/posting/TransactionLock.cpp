#include "core/posting/TransactionLock.h"

#include "core/session/CompanyContext.h"
#include "core/session/RunTimeState.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QThread>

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
    for (int attempt = 1; attempt <= settings.tries; ++attempt) {
        // One conditional update: only a free row is taken, so two workstations never both win.
        const int changed =
            connection.exec(QStringLiteral("UPDATE NWConn SET SYNAME = ?, USERACTIVE = 1 "
                                           "WHERE TRTYPE = ? AND USERACTIVE = 0"),
                            {address, transactionType});
        if (changed == 1)
            return true;
        const auto holder = connection.row(
            QStringLiteral("SELECT SYNAME FROM NWConn WHERE TRTYPE = ?"), {transactionType});
        // A type without a row can never be locked; waiting for it would only block the user.
        if (!holder)
            return false;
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
        QStringLiteral("UPDATE NWConn SET SYNAME = '0', USERACTIVE = 0 WHERE TRTYPE = ?"),
        {transactionType});
}

void UnlockTransactionType(qint64 transactionType) {
    UnlockTransactionType(rt().voConData, transactionType);
}

} // namespace tarvik::core::inline posting
