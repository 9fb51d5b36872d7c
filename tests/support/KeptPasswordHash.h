#pragma once

#include "core/session/PasswordHash.h"
#include "support/TestCache.h"

#include <QString>

namespace tarvik::test {

// A valid salted hash of a test password. Hashing is slow on purpose, so each password is hashed
// once per build of the test executable and the hash kept in the test cache.
inline QString keptPasswordHash(const QString &password) {
    return cache::keptText(QStringLiteral("password hash ") + password,
                           [&] { return core::hashPassword(password); });
}

} // namespace tarvik::test
