#pragma once
// What a field check answers its caller. The caller hands the check its preset verdict (refused
// after a text or list edit, accepted after a date or time edit and a reader code) and the row's
// text before the edit; the check answers with the verdict, the text to write back when it refused,
// and the database or runtime error that ended it early, if one did. A check that ends early still
// answers with the verdict as far as it had come: the caller's error mode decides whether the
// error goes further, and the commit goes on with that verdict.

#include <QString>
#include <exception>

namespace biz {

enum class CheckVerdict { Accepted, Refused };

struct CheckResult {
    CheckVerdict verdict = CheckVerdict::Refused;
    // Written back into the row when the check refused.
    QString oldValue;
    // The error that ended the check; empty when it ran to its end.
    std::exception_ptr error;

    bool refused() const { return verdict == CheckVerdict::Refused; }
    // Throws the error that ended the check again, for a caller that lets errors through.
    void passOnError() const {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace biz
