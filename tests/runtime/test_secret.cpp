// Salted hashes of passwords.
#include "runtime/secret.h"

#include "runtime/runtime_session.h"
#include "runtime/session_handle.h"

#include <gtest/gtest.h>

using namespace runtime;

namespace {
// A hash of "旧口令 Old1" as earlier versions stored it (iterated SHA-256).
const QString kFirstFormHash = QStringLiteral(
    "s1$17dc6483567922b83d2dbbad46aa216e$5cb32ce28f4e862088b1d1c71f2d37bbc887a5b4db2d0a11982f19ad581a18fb");
}  // namespace

TEST(Secret, Pbkdf2MatchesThePublishedVectors) {
    // PBKDF2-HMAC-SHA256 test vectors (RFC 7914, section 11).
    EXPECT_EQ(pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(pbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(),
              QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"));
}

TEST(Secret, HashIsVersionedAndVerifiesOnlyTheSameSecret) {
    const QString secret = QString::fromUtf8("密码Pw1");
    QString stored;
    {
        RuntimeSession real;  // a session starts with the count the program uses
        const SessionHandle current(real);
        EXPECT_EQ(passwordIterations(), kPasswordIterations);
        stored = hashSecret(secret);
    }
    EXPECT_TRUE(stored.startsWith(QStringLiteral("s2$600000$"))) << stored.toStdString();
    EXPECT_TRUE(isHashedSecret(stored));
    EXPECT_FALSE(secretNeedsRehash(stored, kPasswordIterations));
    EXPECT_FALSE(stored.contains(secret));
    EXPECT_TRUE(verifySecret(secret, stored));
    EXPECT_FALSE(verifySecret(QString::fromUtf8("密码pw1"), stored));  // case matters
    EXPECT_FALSE(verifySecret(secret + QLatin1Char(' '), stored));
    EXPECT_FALSE(verifySecret(QString(), stored));
}

TEST(Secret, SaltMakesEachHashDifferent) {
    const QString a = hashSecret("1234", 1000), b = hashSecret("1234", 1000);
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifySecret("1234", a));
    EXPECT_TRUE(verifySecret("1234", b));
    const QString empty = hashSecret(QString(), 1000);
    EXPECT_TRUE(verifySecret(QString(), empty));
    EXPECT_FALSE(verifySecret(" ", empty));
}

TEST(Secret, OlderFormsStillVerifyAndAskToBeStoredAgain) {
    EXPECT_TRUE(isHashedSecret(kFirstFormHash));
    EXPECT_TRUE(verifySecret(QString::fromUtf8("旧口令 Old1"), kFirstFormHash));
    EXPECT_FALSE(verifySecret(QString::fromUtf8("旧口令 old1"), kFirstFormHash));
    EXPECT_TRUE(secretNeedsRehash(kFirstFormHash, kPasswordIterations));

    // The count travels with the hash: a hash made with fewer iterations verifies, and asks to be
    // made again at the current count; the cheap hash of a database file is current for files.
    const QString fewer = hashSecret("pw", kFilePasswordIterations);
    EXPECT_TRUE(fewer.startsWith(QStringLiteral("s2$10000$")));
    EXPECT_TRUE(verifySecret("pw", fewer));
    EXPECT_TRUE(secretNeedsRehash(fewer, kPasswordIterations));
    EXPECT_FALSE(secretNeedsRehash(fewer, kFilePasswordIterations));

    EXPECT_TRUE(secretNeedsRehash("pw"));  // clear text
    EXPECT_TRUE(secretNeedsRehash(QString()));
}

TEST(Secret, ClearTextAndDamagedHashesNeverVerify) {
    EXPECT_FALSE(isHashedSecret("1234"));
    EXPECT_FALSE(verifySecret("1234", "1234"));  // an old clear-text password is not a hash
    EXPECT_FALSE(verifySecret("", ""));
    QString stored = hashSecret("abc", 1000);
    EXPECT_FALSE(verifySecret("abc", stored.left(stored.size() - 1)));
    QString flipped = stored;
    flipped[flipped.size() - 1] = flipped.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_FALSE(verifySecret("abc", flipped));
    const QString salt = stored.section(QLatin1Char('$'), 2, 2), key = stored.section(QLatin1Char('$'), 3, 3);
    const QString damaged[] = {
        QStringLiteral("s1$zz$zz"),
        QStringLiteral("s2$0$") + salt + QLatin1Char('$') + key,            // no iterations
        QStringLiteral("s2$-5$") + salt + QLatin1Char('$') + key,
        QStringLiteral("s2$01000$") + salt + QLatin1Char('$') + key,        // not the count written
        QStringLiteral("s2$999999999999$") + salt + QLatin1Char('$') + key, // beyond any count we make
        QStringLiteral("s2$1000$") + key + QLatin1Char('$') + salt,         // parts swapped
        QStringLiteral("s2$1000$") + salt.left(30) + QStringLiteral("zz$") + key,
        QStringLiteral("s3$1000$") + salt + QLatin1Char('$') + key,         // an unknown form
    };
    for (const QString& d : damaged) {
        EXPECT_FALSE(isHashedSecret(d)) << d.toStdString();
        EXPECT_FALSE(verifySecret("abc", d)) << d.toStdString();
    }
}
