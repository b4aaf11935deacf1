// The library's interpreter variables, and VALUES.
#include <algorithm>
#include <cstdint>

#include "interpreter/core/arguments.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "interpreter/variables/structures.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/arrays.h"
#include "plotting/kernel/language.h"
#include "plotting/kernel/primitives.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
bool defined = false;
const std::int64_t two[1] = {2};
} // namespace

void kurvo_variables_reset_for_tests() { defined = false; }

void kurvo_set_structure(bool &error) { zib_defstructure("SET%KURVO", true, error); }

void kurvo_variables() {
    if (defined) return;
    defined = true;
    auto &K = kurvo01;
    auto &k = kurvo_kernel;
    auto &W = kurvo_wcs;
    auto &G = kurvo_rg;
    bool error = false;
    // Each definition is tried; one that fails is reported by the interpreter.
    auto step = [&](auto &&define) {
        bool e = false;
        define(e);
        error = error || e;
    };
    step([&](bool &e) { zib_def_inte("NXY", kurvo_xyz.nxy, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("X_PEN", k.xp, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("Y_PEN", k.yp, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("PAGE_X", K.page_xmax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("PAGE_Y", K.page_ymax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("BOX_XMIN", K.box_xmin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("BOX_XMAX", K.box_xmax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("BOX_YMIN", K.box_ymin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("BOX_YMAX", K.box_ymax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("USER_XMIN", K.user_xmin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("USER_XMAX", K.user_xmax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("USER_YMIN", K.user_ymin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("USER_YMAX", K.user_ymax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("LAMBDA_PROJ", W.gproj.a0, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("BETA_PROJ", W.gproj.d0, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("ANGLE_PROJ", W.gproj.angle, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("LAMBDA_MIN", W.ramin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("LAMBDA_MAX", W.ramax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("BETA_MIN", W.decmin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_dble("BETA_MAX", W.decmax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_inte("COORD_SYSTEM", W.i_system, 0, 0, true, e); });
    step([&](bool &e) { zib_def_inte("MARKER_SIDES", k.nsides, 0, 0, false, e); });
    step([&](bool &e) { zib_def_inte("MARKER_STYLE", k.istyle, 0, 0, false, e); });
    step([&](bool &e) { zib_def_real("MARKER_SIZE", k.csymb, 0, 0, false, e); });
    step([&](bool &e) { zib_def_real("CHARACTER_SIZE", k.cdef, 0, 0, false, e); });
    step([&](bool &e) { zib_def_real("TICK_SIZE", k.ctick, 0, 0, false, e); });
    step([&](bool &e) { zib_def_real("RGMIN", G.rgmin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("RGMAX", G.rgmax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("RG_XMIN", G.xmin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("RG_XMAX", G.xmax, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("RG_YMIN", G.ymin, 0, 0, true, e); });
    step([&](bool &e) { zib_def_real("RG_YMAX", G.ymax, 0, 0, true, e); });
    step([&](bool &e) { zib_defstructure("KURVO", true, e); });
    step([&](bool &e) { zib_def_inte("KURVO%NLEVEL", kurvo_contours.ncl, 0, 0, true, e); });
    step([&](bool &e) { zib_def_inte("U_ANGLE", W.u_angle, 0, 0, true, e); });
    // Two adjacent fields each: value and tolerance, x and y.
    step([&](bool &e) { zib_def_dble_addr("BLANKING", &K.blank_value, 1, two, false, e); });
    step([&](bool &e) { zib_def_real_addr("PHY_CURS", &K.cursor_x, 1, two, false, e); });
    step([&](bool &e) { zib_def_dble("USE_CURS", k.ucurse, 1, 2, false, e); });
    step([&](bool &e) { zib_def_inte("PIX_CURS", k.pixcurse, 1, 2, false, e); });
    step([&](bool &e) { zib_def_char("CURSOR_CODE", k.cursor_code, false, e); });
    step([&](bool &e) { zib_defstructure("POLY", true, e); });
    if (error) return;
    bool e = false;
    zib_defstructure("SET", true, e);
    if (!e) kurvo_set_structure(e);
}

void values(const double *x, const double *y, const double *z, std::int64_t n, double bval, double eval) {
    if (n < 1) return;
    const auto &K = kurvo01;
    const double xlo = std::min(K.user_xmin, K.user_xmax), xhi = std::max(K.user_xmin, K.user_xmax);
    const double ylo = std::min(K.user_ymin, K.user_ymax), yhi = std::max(K.user_ymin, K.user_ymax);
    for (std::int64_t i = 0; i < n; ++i) {
        if (!(x[i] >= xlo && x[i] <= xhi && y[i] >= ylo && y[i] <= yhi)) continue;
        if (eval >= 0 && std::fabs(z[i] - bval) <= eval) continue;
        std::string text;
        int length = 0;
        conecd(static_cast<float>(z[i]), text, length);
        relocate(x[i], y[i]);
        putlabel(length, text, 5, kurvo_kernel.tangle, false);
    }
}

void gvaleur(const std::string &line, bool &error) {
    double eval = kurvo01.blank_tolerance, bval = kurvo01.blank_value;
    zib_r8(line, 1, 2, eval, false, error);
    zib_r8(line, 1, 1, bval, false, error);
    if (error) return;
    const int nargs = zib_narg(0);
    zib_vardesc xd, yd, zd;
    std::int64_t n = 0;
    auto release = [&]() {
        zib_volatile(xd);
        zib_volatile(yd);
        zib_volatile(zd);
    };
    if (nargs == 2 || nargs == 3) {
        get_same_inca("VALUES", line, 0, 1, zib_type_dble, n, xd, error);
        if (!error) get_same_inca("VALUES", line, 0, 2, zib_type_dble, n, yd, error);
        if (!error) get_same_inca("VALUES", line, 0, nargs, zib_type_dble, n, zd, error);
    } else if (nargs == 0) {
        get_kurvo_inca("VALUES", "X", zib_type_dble, n, xd, error);
        if (!error) get_kurvo_inca("VALUES", "Y", zib_type_dble, n, yd, error);
        if (!error) get_kurvo_inca("VALUES", "Z", zib_type_dble, n, zd, error);
    } else {
        kurvo_message(seve.e, "VALUES", "0, 2, or 3 arguments required");
        error = true;
        return;
    }
    if (!error)
        values(static_cast<const double *>(xd.addr), static_cast<const double *>(yd.addr),
               static_cast<const double *>(zd.addr), n, bval, eval);
    release();
}
