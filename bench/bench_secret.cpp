// One check of a password against its stored hash, as the log-on makes it: a staff password at
// the current iteration count (which must stay well under half a second, since the user waits for
// it), a hash of the older form, and the cheap hash a database file is opened with.

#include "runtime/secret.h"

#include <benchmark/benchmark.h>

namespace {

void verify(benchmark::State& state, const QString& stored) {
    const QString typed = QStringLiteral("店员的口令 42");
    for (auto _ : state) benchmark::DoNotOptimize(runtime::verifySecret(typed, stored));
}

void BM_VerifyStaffPassword(benchmark::State& state) {
    verify(state, runtime::hashSecret(QStringLiteral("店员的口令 42")));
    state.SetLabel("PBKDF2-HMAC-SHA256, " + std::to_string(runtime::kPasswordIterations) + " iterations");
}
BENCHMARK(BM_VerifyStaffPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_VerifyDatabaseFilePassword(benchmark::State& state) {
    verify(state, runtime::hashSecret(QStringLiteral("店员的口令 42"), runtime::kFilePasswordIterations));
    state.SetLabel("PBKDF2-HMAC-SHA256, " + std::to_string(runtime::kFilePasswordIterations) + " iterations");
}
BENCHMARK(BM_VerifyDatabaseFilePassword)->Unit(benchmark::kMillisecond);

void BM_VerifyFirstFormHash(benchmark::State& state) {
    // "店员的口令 42" does not match it; the work is the same either way.
    verify(state, QStringLiteral("s1$17dc6483567922b83d2dbbad46aa216e$"
                                 "5cb32ce28f4e862088b1d1c71f2d37bbc887a5b4db2d0a11982f19ad581a18fb"));
    state.SetLabel("iterated SHA-256 of earlier versions");
}
BENCHMARK(BM_VerifyFirstFormHash)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
