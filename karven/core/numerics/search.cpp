#include "karven/core/numerics/search.h"

#include <cmath>
#include <string>

#include "karven/core/message.h"
#include "karven/core/numerics/blanking.h"
#include "karven/core/report.h"

void mifindr(std::int64_t iend, std::span<const double> x, double v, std::int64_t &i) {
    const auto size = static_cast<std::int64_t>(x.size());
    if (i > iend || i < 1 || iend > size) return;
    const auto at = [&](std::int64_t p) { return x[static_cast<std::size_t>(p - 1)]; };
    if (at(i) >= v) return;
    if (at(iend) < v) {
        i = iend + 1;
        return;
    }
    std::int64_t s = i, e = iend;
    while (e > s + 1) {
        const std::int64_t m = s + (e - s) / 2;
        if (v > at(m))
            s = m;
        else
            e = m;
    }
    i = e;
}

void mifindi(std::span<const double> x, std::int64_t n, double v, std::int64_t &i) {
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(x.size()));
    if (n < 1) return;
    constexpr double tiny = 1.0e-35;
    const auto at = [&](std::int64_t p) { return x[static_cast<std::size_t>(p - 1)]; };
    if (at(1) >= v) {
        i = 1;
        return;
    }
    if (at(n) < v) {
        i = n;
        return;
    }
    if (std::fabs(at(n) - v) <= tiny) {
        i = n - 1;
        return;
    }
    std::int64_t lo = 0, len = n;
    for (;;) {
        const std::int64_t h = (len + 1) / 2;
        const std::int64_t m = lo + h;
        const double c = at(m);
        if (std::fabs(c - v) <= tiny) {
            i = m;
            return;
        }
        if (c < v) {
            len -= h;
            lo = m;
            if (len <= 0) {
                i = m;
                return;
            }
        } else {
            len = h - 1;
            if (len <= 0) {
                i = m - 1;
                return;
            }
        }
    }
}

namespace {

// The start and end scans over samples at(k+1) .. at(k+n); at(p) reads sample p.
template <class At>
void start_end(std::string_view name, bool want_end, At at, std::int64_t k, std::int64_t n, double lo, double hi,
               std::int64_t &istart, std::int64_t *iend, int &flag) {
    const auto unblanked = [&](std::int64_t p) { return karven_counts(at(p), lo, hi); };
    const std::int64_t end = k + n;
    const auto none = [&] {
        istart = end;
        if (iend != nullptr) *iend = end;
        mimessage3(std::string(name) + ": Only blanked data !");
        flag = 1;
    };
    if (n < 1) {
        none();
        return;
    }
    std::int64_t i = k + 1;
    if (n == 1) {
        if (!unblanked(i)) {
            none();
            return;
        }
        istart = i;
        if (iend != nullptr) *iend = i;
        return;
    }
    while (!unblanked(i)) {
        ++i;
        if (i == end) {  // the last sample is not examined by the start scan
            none();
            return;
        }
    }
    istart = i;
    if (!want_end) return;
    std::int64_t e = end;
    while (!unblanked(e)) {
        --e;
        if (e == istart) {
            *iend = istart;
            mimessage3(std::string(name) + ": Only one not blanked pixel !");
            flag = 2;
            return;
        }
    }
    *iend = e;
}

// Reads sample p of x, or a blanked value outside x.
struct sample_of {
    std::span<const double> x;
    std::int64_t base;
    double operator()(std::int64_t p) const {
        const std::int64_t q = base + p - 1;
        return q >= 0 && q < static_cast<std::int64_t>(x.size()) ? x[static_cast<std::size_t>(q)] : std::nan("");
    }
};

}  // namespace

void mifindstart(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi,
                 std::int64_t &istart, int &flag) {
    start_end("findStart", false, sample_of{x, 0}, k, n, lo, hi, istart, nullptr, flag);
}

void mifindstartend(std::span<const double> x, std::int64_t k, std::int64_t n, double lo, double hi,
                    std::int64_t &istart, std::int64_t &iend, int &flag) {
    start_end("findStartEnd", true, sample_of{x, 0}, k, n, lo, hi, istart, &iend, flag);
}

void mifindstartend2(std::span<const double> x, std::int64_t nrow, std::int64_t k, std::int64_t n, std::int64_t j,
                     double lo, double hi, std::int64_t &istart, std::int64_t &iend, int &flag) {
    start_end("findStartEnd2", true, sample_of{x, (j - 1) * nrow}, k, n, lo, hi, istart, &iend, flag);
}

void mifindnum(std::string_view text, std::int64_t &istart, std::int64_t &ipos, int &flag) {
    std::int64_t length = static_cast<std::int64_t>(text.size());
    while (length > 0 && text[static_cast<std::size_t>(length - 1)] == ' ') --length;
    if (ipos >= length - 1) {
        flag = 1;
        return;
    }
    const auto at = [&](std::int64_t p) { return text[static_cast<std::size_t>(p - 1)]; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::int64_t p = std::max<std::int64_t>(ipos, 0) + 1;
    while (p <= length && !(digit(at(p)) || at(p) == '+' || at(p) == '-')) ++p;
    if (p > length) {
        flag = 4;
        return;
    }
    istart = p;
    std::int64_t last = p;
    while (last < length && (digit(at(last + 1)) || at(last + 1) == '.')) ++last;
    ipos = last;
    if (last == p && at(p) == '+') {
        mimessage3("findNum: Only + sign found !");
        flag = 2;
    } else if (last == p && at(p) == '-') {
        mimessage3("findNum: Only - sign found !");
        flag = 3;
    }
}

void mifindsqbr1(std::string_view text, std::int64_t istart, std::int64_t &iend) {
    const std::int64_t last = std::min<std::int64_t>(iend, static_cast<std::int64_t>(text.size()));
    for (std::int64_t p = std::max<std::int64_t>(istart, 1); p <= last; ++p) {
        if (text[static_cast<std::size_t>(p - 1)] == '[') {
            iend = p - 1;
            return;
        }
    }
}

void mifindstr(std::string_view line, std::string_view text, bool forward, std::int64_t &pos, int &flag) {
    const auto ll = static_cast<std::int64_t>(line.size());
    const auto lt = static_cast<std::int64_t>(text.size());
    const int code = ll < 1 || lt < 1 ? 1 : (lt > ll ? 2 : 0);
    if (code != 0) {
        karven_terminal_line("(A)", {"findStr: ERROR !"});
        karven_terminal_line("*", {"        length of line", ll});
        karven_terminal_line("*", {"        length of string to search for", lt});
        flag = code;
        return;
    }
    const bool quoted = line[0] == '"';
    const std::int64_t s = quoted ? 2 : 1;
    const std::int64_t e = quoted ? ll - lt : ll - lt + 1;
    const auto match = [&](std::int64_t p) { return line.substr(static_cast<std::size_t>(p - 1), text.size()) == text; };
    if (forward) {
        for (std::int64_t p = s; p <= e; ++p)
            if (match(p)) {
                pos = p;
                return;
            }
    } else {
        for (std::int64_t p = e; p >= s; --p)
            if (match(p)) {
                pos = p;
                return;
            }
    }
    mimessage3(std::string("findStr: Can't find the string: ") + std::string(text));
    flag = 3;
}

void miexcname(std::span<char> name, std::int64_t name_length, std::string_view old_text, std::string_view new_text,
               int &flag) {
    if (old_text.empty()) return;
    karven_fails(name_length < 1, "excName: Open the input file first", 1, flag);
    if (old_text.size() != new_text.size()) {
        mimessage3("excName: Can't exchange " + std::string(old_text) + " by " + std::string(new_text));
        flag = 2;
    }
    if (flag != 0) return;
    const std::string_view whole(name.data(), std::min<std::size_t>(name.size(), static_cast<std::size_t>(name_length)));
    const auto at = whole.find(old_text);
    if (at != std::string_view::npos) std::copy(new_text.begin(), new_text.end(), name.begin() + static_cast<std::ptrdiff_t>(at));
}
