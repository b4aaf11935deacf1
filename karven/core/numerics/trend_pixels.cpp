#include "karven/core/numerics/trend_pixels.h"

#include <algorithm>

#include "karven/analysis/rec_baserange.h"
#include "karven/analysis/rec_brbuf.h"
#include "karven/core/message.h"
#include "karven/core/report.h"

namespace {

// The subfield, the outputs and the count of one selection.
struct selection {
    std::span<const double> grid;
    std::span<double> xo, yo, vo;
    std::int64_t offset, nx, i1, j1, i2, j2;
    double x0, y0, dx, dy, lo, hi;
    std::int64_t &count;

    std::int64_t capacity() const { return static_cast<std::int64_t>(std::min({xo.size(), yo.size(), vo.size()})); }
    std::int64_t at(std::int64_t i, std::int64_t j) const { return offset + nx * (j - 1) + i - 1; }
    bool valid(std::int64_t i, std::int64_t j) const {
        const std::int64_t k = at(i, j);
        if (k < 0 || k >= static_cast<std::int64_t>(grid.size())) return false;
        const double v = grid[static_cast<std::size_t>(k)];
        return v < lo || v > hi;
    }
    // Appends pixel (i, j); false, with the report and the flag, when the
    // outputs are full.
    bool take(std::int64_t i, std::int64_t j, int full_flag, int &flag) const {
        if (count >= capacity()) {
            karven_free_message({"selTrndRG: Dimension of work buffers (=", static_cast<std::int32_t>(capacity()),
                                 ") too small"});
            karven_terminal_line("(A,4I5,A)", {"           Subfield:", static_cast<std::int32_t>(i1),
                                               static_cast<std::int32_t>(j1), static_cast<std::int32_t>(i2),
                                               static_cast<std::int32_t>(j2), " pixels"});
            flag = full_flag;
            return false;
        }
        const auto o = static_cast<std::size_t>(count++);
        xo[o] = x0 + dx * static_cast<double>(i - 1);
        yo[o] = y0 + dy * static_cast<double>(j - 1);
        vo[o] = grid[static_cast<std::size_t>(at(i, j))];
        return true;
    }
};

}  // namespace

void miseltrndrg(std::span<const double> grid, std::span<double> xo, std::span<double> yo, std::span<double> vo,
                 std::int64_t offset, std::int64_t nx, std::int64_t i1, std::int64_t j1, std::int64_t i2,
                 std::int64_t j2, double x0, double y0, double dx, double dy, double lo, double hi,
                 std::int64_t &count, int &flag) {
    const auto &br = karven_baserange;
    count = 0;
    const selection s{grid, xo, yo, vo, offset, nx, i1, j1, i2, j2, x0, y0, dx, dy, lo, hi, count};
    if (br.modebr <= 0) {
        for (std::int64_t j = j1; j <= j2; ++j)
            for (std::int64_t i = i1; i <= i2; ++i)
                if (s.valid(i, j) && !s.take(i, j, 1, flag)) return;
        return;
    }
    if (br.modebr == 1) {
        if (br.nrangesn == 0) {
            mimessage3("selTrndRG: Base range not set !");
            flag = 1;
            return;
        }
        const int ranges = std::min<int>(br.nrangesn, static_cast<int>(br.brnf.size()));
        for (std::int64_t j = j1; j <= j2; ++j)
            for (int r = 0; r < ranges; ++r)
                for (std::int64_t i = br.brnf[static_cast<std::size_t>(r)]; i <= br.brnl[static_cast<std::size_t>(r)]; ++i)
                    if (i >= i1 && i <= i2 && s.valid(i, j) && !s.take(i, j, 1, flag)) return;
        return;
    }
    if (br.modebr <= 4) {
        if (karven_brbuf.ndtbr < offset + nx * (j2 - 1) + i2) {
            mimessage3("selTrndRG: Dimension of BASE RANGE buffer too small");
            flag = 1;
            return;
        }
        miseltrndrgbrpo(grid, xo, yo, vo, offset, nx, i1, j1, i2, j2, x0, y0, dx, dy, lo, hi, count, flag);
        return;
    }
    karven_free_message({"selTrndRG: Unknown mode #", br.modebr, " of BASE RANGE"});
    flag = 6;
}

void miseltrndrgbrpo(std::span<const double> grid, std::span<double> xo, std::span<double> yo, std::span<double> vo,
                     std::int64_t offset, std::int64_t nx, std::int64_t i1, std::int64_t j1, std::int64_t i2,
                     std::int64_t j2, double x0, double y0, double dx, double dy, double lo, double hi,
                     std::int64_t &count, int &flag) {
    const selection s{grid, xo, yo, vo, offset, nx, i1, j1, i2, j2, x0, y0, dx, dy, lo, hi, count};
    const auto &mask = karven_brbuf.brbuf;
    for (std::int64_t j = j1; j <= j2; ++j)
        for (std::int64_t i = i1; i <= i2; ++i) {
            const std::int64_t k = s.at(i, j);
            if (k < 0 || k >= static_cast<std::int64_t>(mask.size()) || mask[static_cast<std::size_t>(k)] != 1) continue;
            if (s.valid(i, j) && !s.take(i, j, 4, flag)) return;
        }
}
