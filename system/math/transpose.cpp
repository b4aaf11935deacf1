#include "system/math/transpose.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "system/math/message.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {

constexpr std::string_view routine = "TRANSPOSE";
constexpr std::string_view identity = "1234567";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

void report(int kind, const std::string &text) { qmath_message(kind, routine, text); }

std::string goal_of(std::string_view code) {
    std::string goal(identity);
    const std::string_view c = trim(code);
    for (size_t k = 0; k < c.size() && k < goal.size(); ++k)
        goal[k] = c[k];
    return goal;
}

std::string groups(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                   std::string_view e) {
    std::string s;
    s.append("(").append(a).append(")[").append(b).append("](").append(c).append(")[");
    s.append(d).append("](").append(e).append(")");
    return s;
}

} // namespace

void transpose_check(std::string_view code, bool &error) {
    const std::string_view c = trim(code);
    if (c.size() > 7) {
        report(seve.e, "Too many dimensions in transposition code " + std::string(c));
        error = true;
        return;
    }
    for (size_t d = 1; d <= c.size(); ++d)
        if (c.find(char('0' + d)) == std::string_view::npos) {
            report(seve.e, "Invalid transposition code " + std::string(c));
            error = true;
            return;
        }
}

void transpose_getcode(std::string_view in_axes, std::string_view out_axes, std::string &code,
                       bool &error) {
    const std::string_view in = trim(in_axes), out = trim(out_axes);
    auto fail = [&] {
        report(seve.e, "Could not transpose " + std::string(in) + " to " + std::string(out));
        error = true;
    };
    if (in.size() != out.size()) {
        fail();
        return;
    }
    const size_t l = in.size();
    if (l > 7) {
        report(seve.e, "Transposition supported up to 7 dimensions");
        fail();
        return;
    }
    std::string uin(in), uout(out);
    for (auto &ch : uin)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    for (auto &ch : uout)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    code.assign(l, ' ');
    for (size_t p = 0; p < l; ++p) {
        const size_t pos = uin.find(uout[p]);
        code[p] = pos == std::string::npos ? '0' : char('1' + pos);
    }
    bool bad = false;
    transpose_check(code, bad);
    if (bad)
        fail();
}

void transpose_getorder(std::string_view code, int32_t *order, int32_t ndim, bool &error) {
    if (ndim > 7) {
        report(seve.e, "Unsupported number of dimensions");
        error = true;
        return;
    }
    bool bad = false;
    transpose_check(code, bad);
    if (bad) {
        error = true;
        return;
    }
    for (int32_t k = 0; k < ndim; ++k)
        order[k] = 0;
    const std::string_view c = trim(code);
    if (int64_t(c.size()) > ndim) {
        // More digits than places in the order: the reading fails.
        report(seve.e, "Invalid transposition " + std::string(c));
        putios("E-TRANSPOSE,  ", 64); // input conversion error
        error = true;
        return;
    }
    for (size_t k = 0; k < c.size(); ++k)
        order[k] = c[k] - '0';
}

void transpose_repack(std::string &start, std::string_view goal, int32_t counts[5]) {
    counts[0] = 7;
    counts[1] = counts[2] = counts[3] = counts[4] = 0;
    const size_t len = std::min(start.size(), goal.size());
    size_t i = 0;
    while (i < len && start[i] == goal[i])
        ++i;
    if (i == len)
        return;
    const std::string before = start.substr(0, i);
    // Longest leading part of goal(i..) found in start.
    std::string last;
    size_t j = std::string::npos;
    for (size_t n = goal.size() - i; n >= 1; --n) {
        const size_t at = start.find(goal.substr(i, n));
        if (at != std::string::npos && at > i) {
            last = std::string(goal.substr(i, n));
            j = at;
            break;
        }
    }
    if (j == std::string::npos)
        return; // goal is no permutation of start
    std::string first = start.substr(i, j - i), middle;
    const std::string_view rest = goal.substr(i + last.size());
    while (!first.empty() && rest.find(first) == std::string_view::npos) {
        middle.insert(middle.begin(), first.back());
        first.pop_back();
    }
    const std::string after = start.substr(j + last.size());
    report(seve.d, groups(before, first, middle, last, after) + " -> " +
                       groups(before, last, middle, first, after));
    start = before + last + middle + first + after;
    counts[0] = int32_t(before.size());
    counts[1] = int32_t(first.size());
    counts[2] = int32_t(middle.size());
    counts[3] = int32_t(last.size());
    counts[4] = int32_t(after.size());
}

void transposition_repack_to_code(const int32_t counts[5], std::string &code) {
    int32_t start[5];
    int32_t axis = 1;
    for (int g = 0; g < 5; ++g) {
        start[g] = axis;
        axis += std::max<int32_t>(counts[g], 0);
    }
    code.clear();
    for (int g : {0, 3, 2, 1, 4})
        for (int32_t k = 0; k < counts[g]; ++k)
            code.push_back(char('0' + start[g] + k));
}

void transpose_guess(std::string_view code) {
    const std::string_view c = trim(code);
    report(seve.i, "Transpositions needed to achieve " + std::string(c) + ":");
    std::string start(identity);
    const std::string goal = goal_of(c);
    int32_t counts[5];
    for (int step = 1; start != goal && step <= 7; ++step) {
        const std::string before = start;
        transpose_repack(start, goal, counts);
        if (start == before)
            break;
        std::string one;
        transposition_repack_to_code(counts, one);
        report(seve.r, "  #" + std::to_string(step) + ": " + one.substr(0, c.size()));
    }
}

void transpose_getblock(const int64_t *dims, int32_t ndim, std::string_view code,
                        int64_t blocks[5], bool &error) {
    if (ndim > 7) {
        report(seve.e, "Unsupported number of dimensions");
        error = true;
        return;
    }
    // An invalid code is no permutation and has no block form.
    transpose_check(code, error);
    if (error)
        return;
    int64_t d[7];
    for (int k = 0; k < 7; ++k)
        d[k] = (k < ndim && dims[k] >= 2) ? dims[k] : 1;
    std::string start(identity);
    const std::string goal = goal_of(code);
    const std::string c(trim(code));
    if (start == goal)
        report(seve.w, "No transposition here: " + c);
    int32_t counts[5];
    transpose_repack(start, goal, counts);
    if (start == goal) {
        int k = 0;
        for (int g = 0; g < 5; ++g) {
            int64_t p = 1;
            for (int32_t e = 0; e < counts[g]; ++e)
                p *= d[k++];
            blocks[g] = p;
        }
        return;
    }
    report(seve.e, "Not implemented: more than 1 permutation needed for " + c);
    transpose_guess(code);
    error = true;
}

// Kernels ----------------------------------------------------------------------

namespace {

#ifdef __SSE2__
// A full tile of 4-byte words, four by four in registers:
// out(i3, i1) = in(i1, i3).
template <int64_t T>
inline void tile_4x4(float *out, int64_t out_stride, const float *in, int64_t in_stride) {
    for (int64_t b1 = 0; b1 < T; b1 += 4)
        for (int64_t b3 = 0; b3 < T; b3 += 4) {
            const float *src = in + b3 * in_stride + b1;
            __m128 r0 = _mm_loadu_ps(src), r1 = _mm_loadu_ps(src + in_stride),
                   r2 = _mm_loadu_ps(src + 2 * in_stride), r3 = _mm_loadu_ps(src + 3 * in_stride);
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            float *dst = out + b1 * out_stride + b3;
            _mm_storeu_ps(dst, r0);
            _mm_storeu_ps(dst + out_stride, r1);
            _mm_storeu_ps(dst + 2 * out_stride, r2);
            _mm_storeu_ps(dst + 3 * out_stride, r3);
        }
}
#endif

// out(n3, n2, n1, o) = in(n1, n2, n3, o) for elements of eb bytes (E when
// known at compile time, so that each element moves in one or two loads),
// in tiles of n1 x n3 so that both sides are read and written a cache line
// at a time.
template <size_t E>
void exchange_tiles(char *out, const char *in, size_t ebytes, int64_t n1, int64_t n2, int64_t n3,
                    int64_t nouter) {
    const size_t eb = E ? E : ebytes;
    const int64_t block = n1 * n2 * n3;
    const int64_t in_s3 = n1 * n2, out_s1 = n3 * n2;
    constexpr int64_t tile = 32;
    for (int64_t o = 0; o < nouter; ++o) {
        const char *ib = in + size_t(o * block) * eb;
        char *ob = out + size_t(o * block) * eb;
        for (int64_t i2 = 0; i2 < n2; ++i2) {
            const char *ip = ib + size_t(i2 * n1) * eb;
            char *op = ob + size_t(i2 * n3) * eb;
            for (int64_t a1 = 0; a1 < n1; a1 += tile) {
                const int64_t e1 = std::min(n1, a1 + tile);
                for (int64_t a3 = 0; a3 < n3; a3 += tile) {
                    const int64_t e3 = std::min(n3, a3 + tile);
#ifdef __SSE2__
                    if constexpr (E == 4) {
                        if (e1 - a1 == tile && e3 - a3 == tile) {
                            tile_4x4<tile>(reinterpret_cast<float *>(op) + a1 * out_s1 + a3, out_s1,
                                           reinterpret_cast<const float *>(ip) + a3 * in_s3 + a1,
                                           in_s3);
                            continue;
                        }
                    }
#endif
                    for (int64_t i1 = a1; i1 < e1; ++i1) {
                        char *orow = op + size_t(i1 * out_s1) * eb;
                        const char *icol = ip + size_t(i1) * eb;
                        for (int64_t i3 = a3; i3 < e3; ++i3)
                            std::memcpy(orow + size_t(i3) * eb, icol + size_t(i3 * in_s3) * eb, eb);
                    }
                }
            }
        }
    }
}

void exchange(void *out, const void *in, size_t word, int64_t nelem, int64_t n1, int64_t n2,
              int64_t n3, int64_t nouter) {
    if (nelem < 1 || n1 < 1 || n2 < 1 || n3 < 1 || nouter < 1)
        return;
    // With an axis group of size 1 the middle group is what moves.
    if (n1 == 1) {
        n1 = n2;
        n2 = 1;
    } else if (n3 == 1) {
        n3 = n2;
        n2 = 1;
    }
    const size_t eb = size_t(nelem) * word;
    char *o = static_cast<char *>(out);
    const char *i = static_cast<const char *>(in);
    if (n1 == 1 || n3 == 1) { // nothing moves
        std::memcpy(o, i, size_t(n1 * n2 * n3 * nouter) * eb);
        return;
    }
    switch (eb) {
    case 4: exchange_tiles<4>(o, i, eb, n1, n2, n3, nouter); break;
    case 8: exchange_tiles<8>(o, i, eb, n1, n2, n3, nouter); break;
    case 12: exchange_tiles<12>(o, i, eb, n1, n2, n3, nouter); break;
    case 16: exchange_tiles<16>(o, i, eb, n1, n2, n3, nouter); break;
    case 24: exchange_tiles<24>(o, i, eb, n1, n2, n3, nouter); break;
    case 32: exchange_tiles<32>(o, i, eb, n1, n2, n3, nouter); break;
    default: exchange_tiles<0>(o, i, eb, n1, n2, n3, nouter); break;
    }
}

} // namespace

void trans4all(void *out, const void *in, int64_t nelem, int64_t n1, int64_t n2, int64_t n3,
               int64_t nouter) {
    exchange(out, in, 4, nelem, n1, n2, n3, nouter);
}

void trans8all(void *out, const void *in, int64_t nelem, int64_t n1, int64_t n2, int64_t n3,
               int64_t nouter) {
    exchange(out, in, 8, nelem, n1, n2, n3, nouter);
}

void trans4(const void *in, void *out, int64_t nelem, int64_t n1, int64_t n2, int64_t n3) {
    trans4all(out, in, nelem, n1, n2, n3, 1);
}

void trans4slice(int64_t nelem, int64_t n1, int64_t n2, int64_t n3, const void *in,
                 int64_t in_first, int64_t in_last, void *out, int64_t out_first,
                 int64_t out_last) {
    const uint32_t *ib = static_cast<const uint32_t *>(in);
    uint32_t *ob = static_cast<uint32_t *>(out);
    if (nelem < 1 || n2 < 1)
        return;
    const size_t bytes = size_t(nelem) * sizeof(uint32_t);
    // in(nelem, n1, n2, in planes), out(nelem, n3, n2, out planes)
    for (int64_t i1 = out_first; i1 <= out_last; ++i1)
        for (int64_t i2 = 1; i2 <= n2; ++i2)
            for (int64_t i3 = in_first; i3 <= in_last; ++i3) {
                const int64_t src = nelem * ((i1 - 1) + n1 * ((i2 - 1) + n2 * (i3 - in_first)));
                const int64_t dst = nelem * ((i3 - 1) + n3 * ((i2 - 1) + n2 * (i1 - out_first)));
                std::memcpy(ob + dst, ib + src, bytes);
            }
}
