#include "karven/formats/buffer_dims.h"

#include "karven/core/records.h"

void midefdim() {
    karven_teloff.dimteloff = 0;

    auto &ts = karven_dasts;
    ts.dims = ts.dimsn = ts.dims4 = ts.dims4n = 0;
    ts.dimw = ts.dimx = ts.dimy = ts.dimst = ts.dimaz = ts.dimel = 0;

    auto &rg = karven_dasrg;
    rg.dimrg = rg.dimrgn = rg.dimrg4 = rg.dimrg4n = 0;
    rg.dimrgx = rg.dimrgy = rg.dimrgw = rg.dimrgst = rg.dimrgaz = rg.dimrgel = 0;

    auto &d = karven_dpointers;
    d.dimds4 = d.dimds8 = d.dimdx8 = d.dimdy8 = d.dimdw8 = d.dimdst8 = d.dimdaz8 = d.dimdel8 = 0;

    karven_coord.dimsyxoff8 = karven_coord.dimsyyoff8 = 0;

    auto &a = karven_daps;
    a.dimas = a.dimaf = a.nas = a.naf = 0;

    auto &g = karven_grsw;
    g.dimgrs8 = g.dimgrs4 = g.dimgrw8 = g.dimgrw4 = 0;

    karven_bckbuf.dimbck = 0;

    auto &m = karven_mbuf;
    m.dimm = m.nxm = m.nym = m.nzm = m.nrpsm = m.ndtm = 0;

    auto &s = karven_spbuf;
    s.dimsp = s.lheadsp = s.nxsp = s.nysp = s.nzsp = s.nurpssp = s.ndtsp = 0;

    auto &b = karven_brbuf;
    b.lheadbr = b.nxbr = b.nybr = b.nzbr = b.nurpsbr = b.ndtbr = 0;

    karven_jhk.dimj = karven_jhk.dimh = karven_jhk.dimk = 0;
    karven_lfbufs.dimlf = 0;

    auto &p = karven_pobuf;
    p.dimpo = p.nxpo = p.nypo = 0;

    karven_csfpobuf.dimcsfpo = karven_csfpobuf.ndtcsfpo = 0;

    auto &av = karven_avspos;
    av.lheadavspos = av.nrpsavspos = av.ndavspos = 0;
    auto &me = karven_medspos;
    me.lheadmedspos = me.nrpsmedspos = me.ndmedspos = 0;
    auto &ar = karven_avsrpo;
    ar.nzavsrpo = ar.nrpsavsrpo = ar.ndavsrpo = 0;
    auto &mr = karven_medsrpo;
    mr.nzmedsrpo = mr.nrpsmedsrpo = mr.ndmedsrpo = 0;
}
