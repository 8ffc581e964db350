#include "runtime/secret.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace runtime {

namespace {
const int kRounds = 20000;
const QString kPrefix = QStringLiteral("s1$");

QByteArray derive(const QByteArray& salt, const QString& secret) {
    QByteArray h = QCryptographicHash::hash(salt + secret.toUtf8(), QCryptographicHash::Sha256);
    for (int i = 1; i < kRounds; ++i) {
        h = QCryptographicHash::hash(h + salt, QCryptographicHash::Sha256);
    }
    return h;
}
}  // namespace

QString hashSecret(const QString& secret) {
    QByteArray salt(16, Qt::Uninitialized);
    for (int i = 0; i < salt.size(); ++i) salt[i] = char(QRandomGenerator::system()->bounded(256));
    return kPrefix + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(derive(salt, secret).toHex());
}

bool isHashedSecret(const QString& stored) {
    if (!stored.startsWith(kPrefix)) return false;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    return parts.size() == 2 && parts[0].size() == 32 && parts[1].size() == 64;
}

bool verifySecret(const QString& secret, const QString& stored) {
    if (!isHashedSecret(stored)) return false;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromHex(parts[0].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray actual = derive(salt, secret);
    // Constant-time comparison.
    unsigned char diff = 0;
    for (int i = 0; i < expected.size() && i < actual.size(); ++i) diff |= uchar(expected[i] ^ actual[i]);
    return diff == 0 && expected.size() == actual.size();
}

}  // namespace runtime
