#pragma once
// Salted password hashes: database passwords and staff passwords are kept only in this form.

#include <QString>

namespace runtime {

// "s1$<salt hex>$<hash hex>": PBKDF2-style iterated SHA-256 over salt and the UTF-8 secret.
QString hashSecret(const QString& secret);
// True when `secret` matches a stored hash (exact, case-sensitive).
bool verifySecret(const QString& secret, const QString& stored);
// True when `stored` has the hash form (and is not a clear-text password of an older database).
bool isHashedSecret(const QString& stored);

}  // namespace runtime
