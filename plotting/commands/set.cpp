// SET of the plotting kernel: the whole reset; TICKSPACE.
#include <string>

#include "interpreter/core/arguments.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"

kurvo_axes_t kurvo_axes;

void kurvo_set_default() {
    auto &k = kurvo_kernel;
    auto &K = kurvo01;
    k.accurd = 0.01f;
    kurvo_wcs.u_angle = 4;
    k.axis_xdecim_brief = k.axis_ydecim_brief = false;
    k.axis_xsexag_brief = true;
    k.axis_ysexag_brief = false;
    k.axis_xexpo = k.axis_yexpo = k.axis_zexpo = false;
    k.cheight = 1.0f;
    k.cwidth = 0.8f;
    k.tangle = 0;
    k.cdef = 0.6f;
    k.expand = 1.0f;
    k.csymb = 0.3f;
    k.ctick = 0.3f;
    k.cmtick = 0.15f;
    k.nsides = 0;
    k.istyle = 0;
    k.icente = 0;
    k.iboxd = 0;
    k.xsixty = k.ysixty = 0;
    k.ndecimx = 1;
    k.ndecimy = 0;
    k.label_xoff = 2.0f;
    k.label_yoff = 6.0f;
    k.i_font = 0;
    K.box_xmin = 4;
    K.box_xmax = 28;
    K.box_ymin = 2.5f;
    K.box_ymax = 19.5f;
    setphysical(30, 21);
    setlim(K.user_xmin, K.user_xmax, K.user_ymin, K.user_ymax);
    setrem();
    K.blank_value = 0;
    K.blank_tolerance = -1;
    k.h_mode = 1;
    kurvo_axes.smallx = kurvo_axes.bigx = kurvo_axes.smally = kurvo_axes.bigy = 0;
    kurvo_pen.penupd = true;
    kurvo_wcs.i_system = 1;
    kurvo_wcs.i_equinox = -1000.0f;
}

void setup(const std::string & /*line*/, bool &error) {
    if (zib_narg(0) == 0) {
        if (!zib_present(1, 0)) {
            kurvo_message(seve.e, "SET", "Missing argument");
            error = true;
            return;
        }
        kurvo_set_default();
        return;
    }
    // The settings one by one come with the axes and labels.
    kurvo_message(seve.e, "SET", "not available in this build");
    error = true;
}

void kurvo_tickspace(const std::string &line, bool &error) {
    if (zib_narg(0) != 4) {
        kurvo_message(seve.e, "TICKSPACE", "4 arguments required");
        error = true;
        return;
    }
    auto &A = kurvo_axes;
    for (double *v : {&A.smallx, &A.bigx, &A.smally, &A.bigy}) {
        const int i = static_cast<int>(v - &A.smallx) + 1;
        zib_r8(line, 0, i, *v, true, error);
        if (error) return;
    }
}
