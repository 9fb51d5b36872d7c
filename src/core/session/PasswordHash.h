#pragma once

#include <QString>

namespace tarvik::core::inline session {

// Salted slow password hashes (Argon2id through libsodium); the clear text is never stored.
QString hashPassword(const QString &password);
// True when the password matches the stored hash; false for an empty or foreign hash.
bool verifyPassword(const QString &password, const QString &storedHash);
// True when the text looks like a hash this program wrote.
bool isPasswordHash(const QString &text);

} // namespace tarvik::core::inline session
