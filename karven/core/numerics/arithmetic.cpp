#include "karven/core/numerics/arithmetic.h"

#include <cmath>
#include <vector>

#include "karven/core/message.h"
#include "karven/core/numerics/medians.h"
#include "karven/core/rec_dpointers.h"

namespace {

template <class T> bool blanked(T v, T lower, T upper) { return !(v < lower || v > upper); }
bool buffer_blanked(double b, double bblank, double btol) { return !(std::fabs(b - bblank) > btol); }

// Rule A over n pairs: d[i] = op(d[i], s[i]).
template <class D, class S, class Op>
void rule_a(D *d, const S *s, int n, D blank, D lower, D upper, int &count, Op op) {
    count = 0;
    for (int i = 0; i < n; ++i) {
        if (blanked(d[i], lower, upper)) continue;
        if (blanked(static_cast<D>(s[i]), lower, upper)) {
            d[i] = blank;
            continue;
        }
        d[i] = op(d[i], static_cast<D>(s[i]));
        ++count;
    }
}

const auto plus = [](auto x, auto y) { return x + y; };
const auto minus = [](auto x, auto y) { return x - y; };

// Rule F between data d and buffer b.
template <class Op>
void rule_f(double *d, const double *b, long n, double blank, double lower, double upper, double bblank, double btol,
            Op op) {
    for (long i = 0; i < n; ++i) {
        if (blanked(d[i], lower, upper)) continue;
        d[i] = buffer_blanked(b[i], bblank, btol) ? blank : op(d[i], b[i]);
    }
}

} // namespace

void miadd14(std::span<float> a, std::span<const float> b, int n, float blank, float lower, float upper, int &count) {
    rule_a(a.data(), b.data(), n, blank, lower, upper, count, plus);
}

void miadd18(std::span<double> a, std::span<const double> b, int n, double blank, double lower, double upper,
             int &count) {
    rule_a(a.data(), b.data(), n, blank, lower, upper, count, plus);
}

void misubt14(std::span<float> a, std::span<const float> b, int n, float blank, float lower, float upper, int &count) {
    rule_a(a.data(), b.data(), n, blank, lower, upper, count, minus);
}

void misubt18(std::span<double> a, std::span<const double> b, int n, double blank, double lower, double upper,
              int &count) {
    rule_a(a.data(), b.data(), n, blank, lower, upper, count, minus);
}

void miadd284(std::span<double> a, std::span<const float> b, int ka, int kb, int n, double blank, double lower,
              double upper, int &count) {
    rule_a(a.data() + ka, b.data() + kb, n, blank, lower, upper, count, plus);
}

void miadd288(std::span<double> a, std::span<const double> b, int ka, int kb, int n, double blank, double lower,
              double upper, int &count) {
    rule_a(a.data() + ka, b.data() + kb, n, blank, lower, upper, count, plus);
}

void miaddpl14(std::span<float> planes, int n, float blank, float lower, float upper, int &count) {
    rule_a(planes.data(), planes.data() + std::max(n, 0), n, blank, lower, upper, count, plus);
}

void misubtpl14(std::span<float> planes, int n, float blank, float lower, float upper, int &count) {
    rule_a(planes.data(), planes.data() + std::max(n, 0), n, blank, lower, upper, count, minus);
}

void miadr8tor8vbl(std::span<double> v, double value, int k, int n, double lower, double upper) {
    miadv2(v, k, n, lower, upper, value);
}

void miadv2(std::span<double> v, int k, int n, double lower, double upper, double value) {
    double *p = v.data() + k;
    for (int i = 0; i < n; ++i)
        if (!blanked(p[i], lower, upper)) p[i] += value;
}

void misumrg42(std::span<const float> a, std::span<float> b, int ka, int kb, int n) {
    const float *s = a.data() + ka;
    float *d = b.data() + kb;
    for (int i = 0; i < n; ++i) d[i] += s[i];
}

void misur8vr8v3(std::span<const double> a, std::span<double> b, double lowera, double uppera, double lowerb,
                 double upperb, double blank, int ka, int kb, int n) {
    for (int i = 0; i < n; ++i) {
        const double av = a[static_cast<std::size_t>(ka + i)];
        const double bv = b[static_cast<std::size_t>(kb + i)];  // read before b(i) is written
        double &out = b[static_cast<std::size_t>(i)];
        if (blanked(av, lowera, uppera)) out = blank;
        else if (!blanked(bv, lowerb, upperb)) out = av - bv;
    }
}

void misur8vr8vr82(std::span<const double> a, double value, std::span<double> b, double blank, double lower,
                   double upper, int ka, int kb, int n) {
    for (int i = 0; i < n; ++i) {
        const double av = a[static_cast<std::size_t>(ka + i)];
        b[static_cast<std::size_t>(kb + i)] = blanked(av, lower, upper) ? blank : av - value;
    }
}

void misubtlin1(std::span<const double> x, std::span<double> y, int n, double factor) {
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] -= factor * x[static_cast<std::size_t>(i)];
}

void miadbufpl(std::span<double> data, std::span<const double> buffer, int offset, int n, int &boffset, double blank,
               double lower, double upper, double bblank, double btol) {
    (void)blank;
    double *d = data.data() + offset;
    const double *b = buffer.data() + boffset;
    for (int i = 0; i < n; ++i) {
        if (buffer_blanked(b[i], bblank, btol)) continue;
        d[i] = blanked(d[i], lower, upper) ? b[i] : d[i] + b[i];
    }
    boffset += n;
}

void misubufpl(std::span<double> data, std::span<const double> buffer, int offset, int n, int &boffset, double blank,
               double lower, double upper, double bblank, double btol) {
    rule_f(data.data() + offset, buffer.data() + boffset, n, blank, lower, upper, bblank, btol, minus);
    boffset += n;
}

void miadbufvec(std::span<double> data, std::span<const double> buffer, int offset, int nspec, int length,
                int boffset, double blank, double lower, double upper, double bblank, double btol, bool box,
                double xmin, double xmax, double ymin, double ymax, int &error) {
    if (!box) {
        for (int s = 0; s < nspec; ++s)
            rule_f(data.data() + offset + static_cast<long>(s) * length, buffer.data() + boffset, length, blank,
                   lower, upper, bblank, btol, plus);
        return;
    }
    const auto &d = karven_dpointers;
    const bool entry_clear = error == 0;
    bool bad = false;
    if (d.dimdx8 < nspec || static_cast<long>(d.dx8.size()) < nspec) {
        mimessage3("adBufVec: Dont have any X !");
        error = 1;
        bad = true;
    }
    if (d.dimdy8 < nspec || static_cast<long>(d.dy8.size()) < nspec) {
        mimessage3("adBufVec: Dont have any Y !");
        error = 1;
        bad = true;
    }
    if (bad || !entry_clear) return;
    miadbufvecr(d.dx8, d.dy8, data, buffer, offset, nspec, length, boffset, blank, lower, upper, bblank, btol, xmin,
                xmax, ymin, ymax);
}

void misubufvec(std::span<double> data, std::span<const double> buffer, int offset, int nspec, int length,
                int boffset, double blank, double lower, double upper, double bblank, double btol, bool /*box*/,
                double /*xmin*/, double /*xmax*/, double /*ymin*/, double /*ymax*/) {
    for (int s = 0; s < nspec; ++s)
        rule_f(data.data() + offset + static_cast<long>(s) * length, buffer.data() + boffset, length, blank, lower,
               upper, bblank, btol, minus);
}

void miadbufvecr(std::span<const double> x, std::span<const double> y, std::span<double> data,
                 std::span<const double> buffer, int offset, int nspec, int length, int boffset, double blank,
                 double lower, double upper, double bblank, double btol, double xmin, double xmax, double ymin,
                 double ymax) {
    for (int s = 0; s < nspec; ++s) {
        const double xs = x[static_cast<std::size_t>(s)], ys = y[static_cast<std::size_t>(s)];
        if (!(xmin <= xs && xs <= xmax && ymin <= ys && ys <= ymax)) continue;
        rule_f(data.data() + offset + static_cast<long>(s) * length, buffer.data() + boffset, length, blank, lower,
               upper, bblank, btol, plus);
    }
}

void miadmeddif(std::span<double> a, std::span<const double> b, int k, int n, double lower, double upper) {
    if (n <= 0) {
        mimessage3("adMedDif: NO data !");
        return;
    }
    std::vector<double> diff;
    try {
        diff.reserve(static_cast<std::size_t>(n));
    } catch (...) {
        mimessage3("adMedDif: Can't allocate memory for MEDIAN");
        return;
    }
    for (int i = 0; i < n; ++i) {
        const double av = a[static_cast<std::size_t>(k + i)], bv = b[static_cast<std::size_t>(k + i)];
        if (!blanked(av, lower, upper) && !blanked(bv, lower, upper)) diff.push_back(av - bv);
    }
    if (diff.empty()) {
        mimessage3("adMedDif: Only blanked data");
        return;
    }
    if (diff.size() <= 3) {
        mimessage3("adMedDif: Not sufficient not blanked data");
        return;
    }
    double median = 0.0;
    mimedian1(diff, static_cast<std::int64_t>(diff.size()), median);
    if (std::fabs(median) <= 1.0e-15) return;
    for (int i = 0; i < n; ++i) {
        double &v = a[static_cast<std::size_t>(k + i)];
        if (!blanked(v, lower, upper)) v -= median;
    }
}
