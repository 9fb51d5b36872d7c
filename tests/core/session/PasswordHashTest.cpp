/*
 * Checks that hashing one password twice gives two different values, and that verification minds
 * the case, refuses a plain password as the stored value and refuses an empty pair.
 */
#include "core/session/PasswordHash.h"

#include <gtest/gtest.h>

using namespace tarvik::core;

TEST(PasswordHash, SaltedAndVerified) {
    const QString a = hashPassword(QStringLiteral("s3cret"));
    const QString b = hashPassword(QStringLiteral("s3cret"));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(verifyPassword(QStringLiteral("s3cret"), a));
    EXPECT_FALSE(verifyPassword(QStringLiteral("S3cret"), a));
    EXPECT_FALSE(verifyPassword(QStringLiteral("s3cret"), QStringLiteral("s3cret")));
    EXPECT_FALSE(verifyPassword(QString(), QString()));
}
