/*
 * Hashes passwords with libsodium and checks them against stored hashes. Each hash carries its own
 * random salt and cost limits, so hashing one password twice gives different texts, and a match
 * can only be found through verifyPassword.
 */
#include "core/session/PasswordHash.h"

#include "platform/Errors.h"

#include <sodium.h>

namespace tarvik::core::inline session {

namespace {
void initSodium() {
    // The static runs sodium_init once and keeps the result, so after a failure every later call
    // throws too. A return of 1 means already initialised, hence ">= 0".
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw platform::UserError(QStringLiteral("The password library cannot start."));
}
} // namespace

QString hashPassword(const QString &password) {
    initSodium();
    const QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits keep a login under a second on an ordinary desktop.
    if (crypto_pwhash_str(out, clear.constData(), size_t(clear.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw platform::UserError(QStringLiteral("Out of memory while hashing the password."));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &password, const QString &storedHash) {
    // Comes before initSodium, so an empty or foreign value is a plain mismatch even if the
    // library cannot start.
    if (!isPasswordHash(storedHash))
        return false;
    initSodium();
    const QByteArray clear = password.toUtf8();
    const QByteArray hash = storedHash.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(), size_t(clear.size())) == 0;
}

bool isPasswordHash(const QString &text) {
    return text.startsWith(QLatin1String("$argon2id$")) &&
           text.size() < int(crypto_pwhash_STRBYTES);
}

} // namespace tarvik::core::inline session
