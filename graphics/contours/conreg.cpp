// Contour lines of a regular grid. For each level the tracer first follows
// the lines that start on the grid's boundary (where the values rise through
// the level, walking the boundary counterclockwise), then the closed lines
// found inside; a list of passed start points keeps a closed line from being
// followed twice.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/contours/qcont.h"
#include "graphics/contours/qcont_module.h"
#include "system/format.h"
#include "system/message.h"

qcont_contour_t qcont_contour;
qcont_gridder_t qcont_gridder;

namespace {
int qcont_id = 0;
bool defaults_set = false;

constexpr std::array<int, 9> inx = {0, -1, -1, 0, 1, 1, 1, 0, -1};
constexpr std::array<int, 9> iny = {0, 0, 1, 1, 1, 0, -1, -1, -1};
inline int cyclic(int d) { return ((d - 1) % 8 + 8) % 8 + 1; }

std::string level_text(float cv);

// The state of one conreg call.
struct tracer {
    std::int32_t nx = 0, ny = 0;
    const float *z = nullptr;
    qcont_vect vect = nullptr;
    qcont_last last = nullptr;
    std::int32_t *work = nullptr;
    std::vector<std::uint8_t> passed;  // marks the points of the start list
    float cv = 0;
    bool blanking = false;
    float spval = 0, epsval = 0;
    bool pen = true, previous_pen = true;

    float at(int i, int j) const {
        return z[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i - 1)];
    }
    bool inside(int i, int j) const { return i >= 1 && i <= nx && j >= 1 && j <= ny; }
    bool blanked(int i, int j) const { return std::fabs(at(i, j) - spval) <= epsval; }
    std::uint8_t &mark(int i, int j) {
        return passed[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i - 1)];
    }
    void store(int k, int i, int j) {  // entry k of the list, from 1
        work[2 * (k - 1)] = i;
        work[2 * (k - 1) + 1] = j;
        mark(i, j) = 1;
    }
    void forget_list() {
        auto &C = qcont_contour;
        for (int k = 1; k <= C.np2; ++k) mark(work[2 * (k - 1)], work[2 * (k - 1) + 1]) = 0;
        C.np2 = 0;
    }
    void crossing(int i, int j, int ni, int nj, float &x, float &y) const {
        const float a = at(i, j);
        const float f = (a - cv) / (a - at(ni, nj));
        x = static_cast<float>(i) + static_cast<float>(ni - i) * f;
        y = static_cast<float>(j) + static_cast<float>(nj - j) * f;
    }

    void drline(bool &error);
    void start(int i, int j, int direction, bool &error) {
        auto &C = qcont_contour;
        C.ix = i, C.iy = j, C.is = direction, C.idx = inx[static_cast<std::size_t>(direction)],
        C.idy = iny[static_cast<std::size_t>(direction)];
        drline(error);
    }
    void stline(bool &error);
};

void tracer::drline(bool &error) {
    auto &C = qcont_contour;
    const int sx = C.ix, sy = C.iy, ss = C.is;
    float px, py;
    crossing(C.ix, C.iy, C.ix + C.idx, C.iy + C.idy, px, py);
    if (blanking) {
        pen = !blanked(C.ix, C.iy) && !blanked(C.ix + C.idx, C.iy + C.idy);
        previous_pen = pen;
    }
    vect(px, py, error);
    if (error) return;
    float lx = px, ly = py;
    // A line cannot pass an edge in one direction more than once.
    std::int64_t steps = 8 * static_cast<std::int64_t>(nx) * ny + 16;
    while (steps-- > 0) {
        C.is = cyclic(C.is + 1);
        const int ni = C.ix + inx[static_cast<std::size_t>(C.is)], nj = C.iy + iny[static_cast<std::size_t>(C.is)];
        if (!inside(ni, nj)) return last(error);
        const float zn = at(ni, nj);
        if (zn >= cv) {
            C.ix = ni, C.iy = nj;
            C.is = cyclic(C.is + 4);
            continue;
        }
        if (C.is % 2 == 0) continue;
        if (blanking) {
            const int a = cyclic(C.is - 1), b = cyclic(C.is - 2);
            const int ai = C.ix + inx[static_cast<std::size_t>(a)], aj = C.iy + iny[static_cast<std::size_t>(a)];
            const int bi = C.ix + inx[static_cast<std::size_t>(b)], bj = C.iy + iny[static_cast<std::size_t>(b)];
            if (!inside(ai, aj) || !inside(bi, bj)) return last(error);
            previous_pen = pen;
            pen = !blanked(C.ix, C.iy) && !blanked(ni, nj) && !blanked(ai, aj) && !blanked(bi, bj);
        }
        crossing(C.ix, C.iy, ni, nj, px, py);
        if (!blanking) {
            vect(px, py, error);
        } else if (pen) {
            if (!previous_pen) {
                last(error);
                if (!error) vect(lx, ly, error);
            }
            if (!error) vect(px, py, error);
        }
        if (error) return;
        lx = px, ly = py;
        if (C.is == 1) {
            if (C.np2 + 1 > C.nr) {
                // The line is cut here: say so, as the interior search does.
                qcont_message(seve.w, "RGMAP", "Contour storage exhausted for " + level_text(cv) + " ");
                forget_list();
                C.np2 = 1;
                store(1, C.ix, C.iy);
                return last(error);
            }
            ++C.np2;
            store(C.np2, C.ix, C.iy);
        }
        if (C.iss == 1 && C.ix == sx && C.iy == sy && C.is == ss) return last(error);
    }
    last(error);
}

std::string level_text(float cv) {
    const float a = std::fabs(cv);
    if (a >= 0.1f && a < 1.0e4f) return zfmt_string("(G11.4)", {cv});
    return zfmt_string("(1PE11.4)", {cv});
}

void tracer::stline(bool &error) {
    auto &C = qcont_contour;
    C.np2 = 0;
    C.iss = 0;
    auto low = [&](int i, int j) { return !(at(i, j) >= cv); };
    auto high = [&](int i, int j) { return !(at(i, j) < cv); };
    for (int i = 2; i <= nx && !error; ++i) {
        if (low(i - 1, 1) && high(i, 1)) start(i, 1, 1, error);
        if (!error && low(i, ny) && high(i - 1, ny)) start(i - 1, ny, 5, error);
    }
    for (int j = 2; j <= ny && !error; ++j) {
        if (low(nx, j - 1) && high(nx, j)) start(nx, j, 7, error);
        if (!error && low(1, j) && high(1, j - 1)) start(1, j - 1, 3, error);
    }
    C.iss = 1;
    for (int j = 2; j <= ny - 1 && !error; ++j) {
        for (int i = 2; i <= nx && !error; ++i) {
            const float a = at(i - 1, j), b = at(i, j);
            if (!(a < cv && cv <= b) || mark(i, j)) continue;
            if (C.np2 + 1 > C.nr) {
                qcont_message(seve.w, "RGMAP", "Contour storage exhausted for " + level_text(cv) + " ");
                forget_list();
                return;
            }
            ++C.np2;
            store(C.np2, i, j);
            start(i, j, 1, error);
        }
    }
    forget_list();
}
} // namespace

void qcont_message(int severity, std::string_view routine, std::string_view text) {
    qmessage_write(qcont_id, severity, routine, text);
}

void qcont_message_set_id(int id) {
    qcont_id = id;
    char text[32];
    std::snprintf(text, sizeof text, "Now use id #%3d", id);
    qcont_message(seve.d, "qcont_message_set_id", text);
}

void conbdn() {
    if (!defaults_set) {
        qcont_contour = qcont_contour_t{};
        qcont_gridder = qcont_gridder_t{};
        defaults_set = true;
    }
    qcont_contour.itpv = 0;
}

void qcont_reset_for_tests() {
    defaults_set = false;
    conbdn();
}

void conlev(float qlev, const float *levels, std::int32_t n) {
    conbdn();
    auto &C = qcont_contour;
    C.qlev = qlev;
    C.ncl = std::clamp(n, 0, 40);
    for (int i = 0; i < C.ncl; ++i) C.clev[static_cast<std::size_t>(i)] = levels[i];
}

void conblk(bool on, float bval, float eval) {
    conbdn();
    auto &C = qcont_contour;
    C.ioffp = on ? 1 : 0;
    if (on) C.spval = bval, C.epsval = eval;
}

void conbit(std::int32_t nx, std::int32_t ny, bool &error) {
    if (nx > 1 && nx < 32767 && ny > 1 && ny < 32767) return;
    char text[64];
    std::snprintf(text, sizeof text, "Dimension error%12d by%12d", nx, ny);
    qcont_message(seve.e, "RGMAP", text);
    error = true;
}

void conreg(std::int32_t nx, std::int32_t ny, const float *z, qcont_frst frst, qcont_vect vect, qcont_last last,
            qcont_cont cont, std::int32_t *work, std::int32_t nwork, bool &error) {
    conbdn();
    conbit(nx, ny, error);
    if (error) return;
    auto &C = qcont_contour;
    C.nr = nwork / 2;
    tracer t;
    t.nx = nx, t.ny = ny, t.z = z, t.vect = vect, t.last = last, t.work = work;
    t.blanking = C.ioffp == 1;
    t.spval = C.spval, t.epsval = C.epsval;
    t.passed.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);
    for (int i = 0; i < C.ncl; ++i) {
        frst(C.clev[static_cast<std::size_t>(i)] < 0 ? 2 : 1, error);
        if (error) return;
        C.cv = t.cv = C.clev[static_cast<std::size_t>(i)] * C.qlev;
        t.stline(error);
        if (error) return;
        cont(error);
        if (error) return;
    }
}
