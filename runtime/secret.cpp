/*
 * Makes and checks salted password hashes kept as text. Checks begin in parse, which splits the
 * stored text into form, count, salt and key and leaves form 0 for text it can't read in full.
 * verifySecret then derives a key from the offered secret with that salt and compares the two,
 * while secretNeedsRehash looks at form and count alone. Making and checking the PBKDF2 form both
 * go through pbkdf2Sha256.
 */
#include "runtime/secret.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace runtime {

namespace {

const QString kFirstForm = QStringLiteral("s1$");
const QString kPbkdf2Form = QStringLiteral("s2$");
// parse demands exactly this salt size and the key size below, so changing either makes it refuse
// hashes already stored.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// The first form doesn't store its count, so its hashes verify only while this stays as it is.
constexpr int kFirstFormRounds = 20000;
// A stored count above this is taken for a damaged hash rather than worked through.
constexpr int kMostIterations = 100000000;

struct Parsed {
    int form = 0;  // 0 none, 1 first form, 2 PBKDF2
    int iterations = 0;
    QByteArray salt, key;
};

bool isHex(const QString& s, int length) {
    if (s.size() != length) return false;
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

Parsed parse(const QString& stored) {
    Parsed p;
    if (stored.startsWith(kFirstForm)) {
        const QStringList parts = stored.mid(kFirstForm.size()).split(QLatin1Char('$'));
        // Length and digits are checked before decoding because QByteArray::fromHex skips
        // characters that aren't hex, and a damaged field would come out short.
        if (parts.size() != 2 || !isHex(parts[0], 2 * kSaltBytes) || !isHex(parts[1], 2 * kKeyBytes)) return p;
        p.form = 1;
        p.iterations = kFirstFormRounds;
        p.salt = QByteArray::fromHex(parts[0].toLatin1());
        p.key = QByteArray::fromHex(parts[1].toLatin1());
    } else if (stored.startsWith(kPbkdf2Form)) {
        const QStringList parts = stored.mid(kPbkdf2Form.size()).split(QLatin1Char('$'));
        if (parts.size() != 3 || !isHex(parts[1], 2 * kSaltBytes) || !isHex(parts[2], 2 * kKeyBytes)) return p;
        bool ok = false;
        const int iterations = parts[0].toInt(&ok);
        // Writing the number back and comparing lets through one spelling per count: "10000"
        // passes, "+10000" and "010000" don't.
        if (!ok || iterations < 1 || iterations > kMostIterations || parts[0] != QString::number(iterations)) return p;
        p.form = 2;
        p.iterations = iterations;
        p.salt = QByteArray::fromHex(parts[1].toLatin1());
        p.key = QByteArray::fromHex(parts[2].toLatin1());
    }
    return p;
}

// The first form: SHA-256 of salt and secret, then hashed again with the salt, 20 000 times in all.
QByteArray deriveFirstForm(const QByteArray& salt, const QByteArray& secret) {
    // This hash is round one, so the loop adds 19,999 more. The salt stands before the secret here
    // but after the running hash below, and stored hashes depend on both orders.
    QByteArray h = QCryptographicHash::hash(salt + secret, QCryptographicHash::Sha256);
    for (int i = 1; i < kFirstFormRounds; ++i) h = QCryptographicHash::hash(h + salt, QCryptographicHash::Sha256);
    return h;
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QByteArray key(length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA256 failed");
    return key;
}

QString hashSecret(const QString& secret, int iterations) {
    if (iterations <= 0) iterations = passwordIterations();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the whole uninitialised salt as 16 / 4 = 4 words, so kSaltBytes has to stay a multiple
    // of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = pbkdf2Sha256(secret.toUtf8(), salt, iterations, kKeyBytes);
    return kPbkdf2Form + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toHex()) +
           QLatin1Char('$') + QString::fromLatin1(key.toHex());
}

bool isHashedSecret(const QString& stored) { return parse(stored).form != 0; }

bool secretNeedsRehash(const QString& stored, int iterations) {
    if (iterations <= 0) iterations = passwordIterations();
    const Parsed p = parse(stored);
    return p.form != 2 || p.iterations < iterations;
}

bool verifySecret(const QString& secret, const QString& stored) {
    const Parsed p = parse(stored);
    if (p.form == 0) return false;
    const QByteArray actual = p.form == 1 ? deriveFirstForm(p.salt, secret.toUtf8())
                                          : pbkdf2Sha256(secret.toUtf8(), p.salt, p.iterations, kKeyBytes);
    // The sizes are compared first because CRYPTO_memcmp reads that many bytes from both sides;
    // its running time doesn't depend on where they differ.
    return actual.size() == p.key.size() && CRYPTO_memcmp(actual.constData(), p.key.constData(), size_t(actual.size())) == 0;
}

}  // namespace runtime
