#pragma once
// Salted password hashes: database passwords and staff passwords are kept only in this form.
//
// The form in use is PBKDF2-HMAC-SHA256 (OpenSSL) with a random 16-byte salt and a 32-byte key:
//     "s2$<iterations>$<salt hex>$<key hex>"
// The iteration count travels with the hash, so a count raised later still verifies the hashes
// made before. Hashes of the first form, "s1$<salt hex>$<hash hex>" (an iterated SHA-256 of
// earlier versions), still verify; callers store a fresh hash in their place at the next good
// check (secretNeedsRehash).

#include <QByteArray>
#include <QString>

namespace runtime {

// Iterations for staff passwords: the current guidance for PBKDF2-HMAC-SHA256 (600 000).
inline constexpr int kPasswordIterations = 600000;
// Iterations for the password of a database file. The files themselves are not encrypted, so the
// hash guards nothing that the file does not already show; it is checked at every opening and
// must stay cheap (a few milliseconds).
inline constexpr int kFilePasswordIterations = 10000;

// The count hashSecret and secretNeedsRehash use when given none: the current session's
// (RuntimeSession::setPasswordIterations), kPasswordIterations without one. Tests lower it to stay
// fast; every hash carries its own count, so the paths they take are the same.
int passwordIterations();

// A new salted hash of `secret` (its UTF-8 bytes); 0 iterations: passwordIterations().
QString hashSecret(const QString& secret, int iterations = 0);
// True when `secret` matches a stored hash of either form (exact, case-sensitive).
bool verifySecret(const QString& secret, const QString& stored);
// True when `stored` has one of the hash forms (and is not a clear-text password of an older
// database).
bool isHashedSecret(const QString& stored);
// True when `stored` should be replaced by a fresh hashSecret(secret, iterations) once the secret
// has been verified: clear text, the first form, or fewer iterations than asked for (0:
// passwordIterations()).
bool secretNeedsRehash(const QString& stored, int iterations = 0);

// PBKDF2-HMAC-SHA256 of `password` and `salt`: `length` bytes of key.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace runtime
