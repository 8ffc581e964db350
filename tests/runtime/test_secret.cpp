// Salted hashes of passwords.
#include "runtime/secret.h"

#include <gtest/gtest.h>

using namespace runtime;

TEST(Secret, HashVerifiesOnlyTheSameSecret) {
    const QString secret = QString::fromUtf8("密码Pw1");
    const QString stored = hashSecret(secret);
    EXPECT_TRUE(isHashedSecret(stored));
    EXPECT_FALSE(stored.contains(secret));
    EXPECT_TRUE(verifySecret(secret, stored));
    EXPECT_FALSE(verifySecret(QString::fromUtf8("密码pw1"), stored));  // case matters
    EXPECT_FALSE(verifySecret(secret + QLatin1Char(' '), stored));
    EXPECT_FALSE(verifySecret(QString(), stored));
}

TEST(Secret, SaltMakesEachHashDifferent) {
    const QString a = hashSecret("1234"), b = hashSecret("1234");
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifySecret("1234", a));
    EXPECT_TRUE(verifySecret("1234", b));
    const QString empty = hashSecret(QString());
    EXPECT_TRUE(verifySecret(QString(), empty));
    EXPECT_FALSE(verifySecret(" ", empty));
}

TEST(Secret, ClearTextAndDamagedHashesNeverVerify) {
    EXPECT_FALSE(isHashedSecret("1234"));
    EXPECT_FALSE(verifySecret("1234", "1234"));  // an old clear-text password is not a hash
    EXPECT_FALSE(verifySecret("", ""));
    QString stored = hashSecret("abc");
    EXPECT_FALSE(verifySecret("abc", stored.left(stored.size() - 1)));
    stored[stored.size() - 1] = stored.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_FALSE(verifySecret("abc", stored));
    EXPECT_FALSE(isHashedSecret("s1$zz$zz"));
}
