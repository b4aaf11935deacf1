// LET C = A*B+SQRT(A) over large arrays: the compiled formula against a
// plain loop and against a copy (memory bandwidth).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "interpreter/expressions/common.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/expressions/tree.h"

namespace {

constexpr std::int64_t n = 10'000'000;

template <class T> struct arrays {
    std::vector<T> a, b, c;
    arrays() : a(n), b(n), c(n)
    {
        for (std::int64_t i = 0; i < n; ++i) {
            a[i] = static_cast<T>(1 + (i % 1000) * 0.001);
            b[i] = static_cast<T>(2 - (i % 777) * 0.001);
        }
    }
};

std::map<std::string, zib_vardesc> variables;

bool lookup(std::string_view ref, zib_vardesc &d)
{
    auto it = variables.find(std::string(ref));
    if (it == variables.end()) return false;
    d = it->second;
    return true;
}

template <class T> zib_vardesc describe(std::vector<T> &v)
{
    zib_vardesc d;
    d.type = sizeof(T) == 4 ? -11 : -12;
    d.ndim = 1;
    d.dims[0] = static_cast<std::int64_t>(v.size());
    d.addr = v.data();
    d.size = static_cast<std::int64_t>(v.size() * sizeof(T) / 4);
    d.status = -5;
    return d;
}

template <class T> void formula(benchmark::State &state, int precision)
{
    static arrays<T> x;
    variables["A"] = describe(x.a);
    variables["B"] = describe(x.b);
    expr_variables.materialize = lookup;
    expr_variables.descriptor = lookup;
    zib_inifunction();
    zibprecis = precision;
    const std::string f = "A*B+SQRT(A)";
    zib_operand_table t;
    zib_tree tree{};
    for (auto _ : state) {
        int last, hi, lo, slot;
        bool err = false;
        zib_vardesc dest = describe(x.c);
        build_tree(f, static_cast<int>(f.size()), t, tree, last, hi, lo, err);
        evaluate_tree(t, tree, last, hi, lo, dest, slot, err);
        if (err) state.SkipWithError("evaluation failed");
        benchmark::DoNotOptimize(x.c.data());
        benchmark::ClobberMemory();
    }
    zibprecis = -12;
    state.SetItemsProcessed(state.iterations() * n);
}

template <class T> void plain_loop(benchmark::State &state)
{
    static arrays<T> x;
    for (auto _ : state) {
        const T *a = x.a.data(), *b = x.b.data();
        T *c = x.c.data();
        for (std::int64_t i = 0; i < n; ++i) c[i] = a[i] * b[i] + std::sqrt(a[i]);
        benchmark::DoNotOptimize(c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The reference of the default precision on 4-byte reals: a plain loop that
// converts to 8-byte reals and back.
void plain_loop_via_double(benchmark::State &state)
{
    static arrays<float> x;
    for (auto _ : state) {
        const float *a = x.a.data(), *b = x.b.data();
        float *c = x.c.data();
        for (std::int64_t i = 0; i < n; ++i) {
            const double da = a[i], db = b[i];
            c[i] = static_cast<float>(da * db + std::sqrt(da));
        }
        benchmark::DoNotOptimize(c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same loop as the kernels are built: vectorised, without errno.
template <class T>
__attribute__((optimize("O3", "no-math-errno", "no-trapping-math"))) void fast_loop(benchmark::State &state)
{
    static arrays<T> x;
    for (auto _ : state) {
        const T *a = x.a.data(), *b = x.b.data();
        T *c = x.c.data();
        for (std::int64_t i = 0; i < n; ++i) c[i] = a[i] * b[i] + std::sqrt(a[i]);
        benchmark::DoNotOptimize(c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <class T> void copy(benchmark::State &state)
{
    static arrays<T> x;
    for (auto _ : state) {
        std::memcpy(x.c.data(), x.a.data(), n * sizeof(T));
        benchmark::DoNotOptimize(x.c.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_let_real4_auto(benchmark::State &s) { formula<float>(s, 0); }
void BM_let_real4_single(benchmark::State &s) { formula<float>(s, -11); }
void BM_let_real4_double(benchmark::State &s) { formula<float>(s, -12); }
void BM_let_real8_double(benchmark::State &s) { formula<double>(s, -12); }
void BM_loop_real4(benchmark::State &s) { plain_loop<float>(s); }
void BM_loop_real8(benchmark::State &s) { plain_loop<double>(s); }
void BM_loop_real4_via_double(benchmark::State &s) { plain_loop_via_double(s); }
void BM_fastloop_real4(benchmark::State &s) { fast_loop<float>(s); }
void BM_fastloop_real8(benchmark::State &s) { fast_loop<double>(s); }
void BM_copy_real4(benchmark::State &s) { copy<float>(s); }
void BM_copy_real8(benchmark::State &s) { copy<double>(s); }

} // namespace

BENCHMARK(BM_let_real4_auto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_let_real4_single)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_let_real4_double)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loop_real4_via_double)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loop_real4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fastloop_real4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copy_real4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_let_real8_double)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loop_real8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fastloop_real8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copy_real8)->Unit(benchmark::kMillisecond);
