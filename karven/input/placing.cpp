// Placing dispatcher.
#include "karven/input/placing.h"

#include "karven/analysis/rec_mnmx.h"
#include "karven/core/data/buffers.h"
#include "karven/core/map_axes.h"
#include "karven/core/rec_coord.h"
#include "karven/core/rec_dasrg.h"
#include "karven/core/rec_dasts.h"
#include "karven/core/rec_dpointers.h"
#include "karven/input/rec_tdhea.h"

void mirawtod(std::int32_t &nrfin, std::int32_t nrphase, std::int32_t nurps, bool doplace, std::int32_t &nxplace,
              std::int32_t nzm1, double blankv, double blankt, double bvmn, double bvmx, zib_logical &placed,
              std::int32_t &irg, int &error) {
    int first = 0;
    mideallocrgs4(first);
    int second = 0;
    mideallocrgs8(second);
    if (first != 0 || second != 0) {
        error = first != 0 ? first : second;
        return;
    }
    auto &g = karven_dasrg;
    auto &ts = karven_dasts;
    auto &dp = karven_dpointers;
    auto &m = karven_mnmx;
    auto &c = karven_coord;
    g.nx = g.np = g.nprp = g.npt = 0;
    if (doplace) {
        const int type = karven_tdhea.nrobstype;
        if (type == 9 || type == 4)
            mirawtorgmap(nrphase, nurps, nxplace, blankv, blankt, bvmn, bvmx, m.xmn, m.xmx, m.ymn, placed, error);
        else
            mirawtorgnmap(nrphase, nurps, nzm1, blankv, blankt, bvmn, bvmx, m.xmn, m.xmx, placed, error);
        if (error != 0) return;
        ts.nxy = ts.nxyrp = ts.nxyt = 0;
        dp.nd = g.np;
        dp.ndrp = g.nprp;
        dp.ndt = g.npt;
        c.xinc = karven_tdhea.xincas;
        c.yinc = karven_tdhea.yincas;
        misetsizpar1(c.isyst1, m.xmn, m.xmx, c.xinc, m.ymn, m.ymx, c.yinc, c.xleft, c.xright, c.xincsy, c.ybottom,
                     c.ytop, c.yincsy, c.xref, c.xval, c.yref, c.yval);
    } else {
        nrfin = 19;
        g.ny = 1;
        ts.nxyrp = g.nz * ts.nxy;
        ts.nxyt = nurps * g.nz * ts.nxy;
        dp.nd = ts.nxy;
        dp.ndrp = g.nz * ts.nxy;
        dp.ndt = nurps * g.nz * ts.nxy;
    }
    if (placed) irg = 1;
}
