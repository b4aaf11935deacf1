#include "karven/core/defaults.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "interpreter/core/system_services.h"
#include "karven/coordinates/astrometry.h"
#include "karven/core/direction_matrices.h"
#include "karven/core/message.h"
#include "karven/core/records.h"
#include "karven/core/subdialog.h"
#include "karven/core/variables.h"
#include "karven/formats/buffer_dims.h"
#include "karven/input/files.h"
#include "karven/input/readval.h"
#include "system/lun.h"

namespace {

constexpr double pi = std::numbers::pi;
// Longest value of KARVEN_DAFS that is read, and the first path length refused.
constexpr std::size_t dafs_width = 128;
constexpr std::size_t path_limit = 127;

enum class settings { read, failed };

// Reads the settings file KARVEN.SET of the data directory, when there is one.
settings read_settings() {
    const char *env = std::getenv("KARVEN_DAFS");
    std::string dir = env ? std::string(env).substr(0, dafs_width) : std::string();
    dir = std::string(karven_trim(dir));
    if (dir.empty()) return settings::read;
    std::string path = dir;
    if (path.back() != '/') path += '/';
    path += "KARVEN.SET";
    if (path.size() >= path_limit) {
        mimessage3("setDef: The name of the OLVU SET file too long");
        return settings::read;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return settings::read;

    const int unit = karven_lun.luncol;
    int status = 0;
    miopfile(unit, 1, 1, path, 1, static_cast<int>(path.size()), status);
    if (status != 0) {
        mimessage3("setDef: Can't open the OLVU SET file");
        zib_close_one(unit);
        karven_status.stat = 0;
        return settings::read;
    }
    auto fail = [&] {
        zib_close_one(unit);
        return settings::failed;
    };
    auto &word = karven_defs.word;   // the line buffer, 128 characters
    std::string record;
    for (;;) {
        const int ios = zib_read_record(unit, record);
        if (ios == zib_iostat::end_of_file) break;
        if (ios != 0) return fail();
        word = record;   // cut at 128 characters
        const std::string_view line = word.view();
        int first = 0, last = 0, code = 0;
        migetword(line, first, last, code);
        if (code == 5) continue;   // no word on the line
        const std::string_view key =
            first <= last ? line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1))
                          : std::string_view();
        if (!key.empty() && key.front() == '!') continue;
        if (key == "expTrppD") {
            double value = karven_exppar.exptrppd;
            code = 0;
            readval81(line, first, last, value, code);
            if (code != 0) return fail();
            karven_exppar.exptrppd = value;
        } else if (key == "expTdatD") {
            // Accepted without a value: nothing reads one.
        } else {
            mimessage3("setDef: UnKnown keyword " + std::string(key));
            karven_status.stat = 1;
            return fail();
        }
    }
    zib_close_one(unit);
    return settings::read;
}

// The privileged user ids come from the installation's logical names
// KARVEN_UID1 to KARVEN_UID6; an id that is not configured stays blank.
void read_privileged_ids() {
    karven_text<8> *ids[] = {&karven_uid.mcuid1, &karven_uid.mcuid2, &karven_uid.mcuid3,
                             &karven_uid.mcuid4, &karven_uid.mcuid5, &karven_uid.mcuid6};
    for (int k = 0; k < 6; ++k) {
        std::string value;
        ids[k]->clear();
        if (core_getlog("KARVEN_UID" + std::to_string(k + 1), value)) *ids[k] = karven_trim(value);
    }
}

void set_matrix(karven_mat3 &m, const double (&v)[9]) {
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = v[3 * j + i];
}

} // namespace

void misetlun() {
    karven_message.lunmes = 2;
    karven_lun.lunin = 4;
    karven_lun.lunin2 = 8;
    karven_lun.lunou = 9;
    karven_lun.luncol = 10;
    karven_lun.lastlun = 11;
    karven_lun.maxlun = 60;
}

void misetstart() {
    auto &d = karven_defs;
    d.blankv = -99999999.5;
    d.blankt = 0.01;
    d.bvmn = d.blankv - d.blankt;
    d.bvmx = d.blankv + d.blankt;
    d.factorr = 648000.0 / pi;
    d.factord = 3600.0;
    d.factoram = 60.0;
    d.factoras = 1.0;
    d.factormas = 0.001;
    d.nrf = d.nrfou = -1;
    d.irdat = -1;
    d.sortinlist = true;
    d.nborstrg = d.nborsgrg = 4;
    d.ldnin = d.ldnou = d.lfnin = d.lfnou = d.lscanname = d.lscandate = 0;
    d.irg = d.lhead = d.nj = d.nh = d.nk = 0;
    d.placed = false;
    const double blankv = d.blankv;

    auto &c = karven_coord;
    c.isyst1 = 2;
    c.isyst2 = 9;
    c.system = "unknown";
    c.xprocd = c.yprocd = c.xpro = c.ypro = blankv;
    c.paprocd = 0.0;
    c.epochc = 2000.0;
    c.unitfact = 1.0;
    c.units.clear();
    c.xsorted = c.ysorted = true;

    misetupprec();

    set_matrix(karven_eqtogal.eq50togalii, karven_system_matrices[0]);
    set_matrix(karven_eqtogal.eq50togali, karven_system_matrices[2]);

    auto &t = karven_telescopes;
    static constexpr const char *names[12] = {"Effelsberg", "KRT 40m",  "SEST 15m", "HHT 10m",
                                              "CSO 10.4m",  "JCMT 15m", "APEX 12m", "Nobeyama45m",
                                              "ESO 2.2m",   "NTT 3.5m", "ESO 3.6m", "VLT-U1 8.4m"};
    for (std::size_t i = 0; i < 12; ++i) t.telnames[i] = names[i];
    t.nrtel = -1;
    t.telname.clear();

    read_privileged_ids();

    auto &f = karven_febe;
    f.nrps = f.nasrps = f.nurps = 1;
    f.frontend.clear();
    f.backend.clear();
    f.nnasrps = f.nnrps = f.nfrontrecs = f.rpperr = 0;
    f.normffmb = f.normfffb = f.normffc = 0.0;

    auto &v = karven_tova;
    v.ntvqacqboxes = 1;
    v.tvqarraynr = v.rptvqftone_freqdim = 0;
    v.tvqfrnotok = v.okftone_freq = false;

    auto &h = karven_tdhea;
    h.dbleprec = true;
    h.telrawdata = h.telreddata = h.reddata = h.bolodata = h.contdata = h.tovadata = false;
    h.mbfits = h.tdfits = h.mcfits = h.trfits = false;
    h.rotcoorod = h.rotcoord = h.rotchopd = 0.0;

    karven_dev.idev = -1;
    karven_reaopt.nrfin = -1;
    karven_maopars.calculatemaopars = true;
    karven_verbose.checklevel = 1;
    karven_verbose.verboselevel = 1;
    karven_csffstbufs.stcsffinit = true;
    karven_csffstbufs.dimcsffst = karven_csffstbufs.ncsffst = 0;
    karven_status.stat = 0;

    auto &s = karven_subspar;
    s.suxsorted.fill(true);
    s.suysorted.fill(true);
    s.segtimeerr = false;
    s.nsubscans = s.nosubscans = s.nignosubscans = 0;

    auto &k = karven_skydip;
    k.skydipjd.fill(-1.0);
    k.skydipst.fill(-1.0);
    k.skydiptau.fill(-1.0);
    k.skydiptauerr.fill(blankv);
    k.skydipratio.fill(blankv);
    k.skydipcal.fill(blankv);
    k.skydippaddle.fill(blankv);
    k.tauupdated = k.slewskydip = false;

    auto &e = karven_trerrstat;
    e.mntrazdapas = e.mntrazdaprmsas = e.mntreldapas = e.mntreldaprmsas = 1.0e38;
    e.mxtrazdapas = e.mxtrazdaprmsas = e.mxtreldapas = e.mxtreldaprmsas = -1.0e37;
    e.avtrazdapmeanas = e.avtrazdaprmsas = e.avtreldapmeanas = e.avtreldaprmsas = 0.0;
    e.limittrazerras = e.limittrelerras = 0.0;

    karven_loadapspar.t1startd = -1.0;
    karven_loadapspar.t1sums = karven_loadapspar.t2sums = 0.0;
    karven_weatherpar.tambientk = 273.15;

    auto &w = karven_wf;
    w.nrwf = {2, 0};
    w.x0wf = {0.425, 0.0};
    w.awf = {2.0, 0.0};
    w.bwf = {0.003345, 0.0};

    karven_cfpar.nper = 4;
    karven_cfpar.npixper = 500;

    auto &r = karven_plregionpar;
    r.boxlt = 2.0;
    r.boxrt = 29.0;
    r.boxbt = 2.0;
    r.boxtt = 19.0;
    karven_pllimpar.yplmns = karven_pllimpar.yplmxs = blankv;
    karven_sliceextr.slmn = karven_sliceextr.slmx = 0.0;
    karven_sliceextr.autoslextr = false;
    karven_plmode.nrpl = 0;

    auto &sr = karven_sr;
    sr.phaseone.clear();
    sr.errrotchop = sr.errrotcoor1 = sr.errrotcoor2 = 0;

    auto &po = karven_pointing;
    po.poifrontend.clear();
    po.poivardef = po.poireduced = po.poiupdated = false;
    karven_focus.focvardef = karven_focus.focreduced = false;

    // Counters and sums that start at 0, flags that start false.
    auto &a = karven_daps;
    a.havedapsapp = a.interpolateddapsapp = a.asvardef = a.afvardef = false;
    karven_lfbufs.nlf = karven_lfbufs.dimlf = 0;
    karven_obslist.varoldefined = false;
    karven_obslist.nobsin = karven_obslist.nobsou = 0;
    karven_calibr.ncaldat = 0;
    karven_baserange.nrangesn = 0;
    karven_mnmx.nzextr = 0;
    karven_integ.nzintg = 0;
    karven_spbuf.sumspikes = 0;
    karven_dasrg.pointstogrs = false;
    karven_dasrg.nx = karven_dasrg.ny = karven_dasrg.np = 0;
    karven_dasts.nxy = 0;
    karven_grsw.haveweights = false;
    karven_user_buffer.nmivarp = 0;

    auto &ff = karven_ffc;
    ff.dimxf = ff.dimyf = ff.ffcnrps = 0;
    for (double *x : {&ff.ffcccmn,     &ff.ffcccmx,     &ff.ffcccav,     &ff.ffcccrms,     &ff.ffcccmed,
                      &ff.ffcccdiffmn, &ff.ffcccdiffmx, &ff.ffcccdiffav, &ff.ffcccdiffmed, &ff.ffcccdiffrms,
                      &ff.ffcmn,       &ff.ffcmx,       &ff.ffcav,       &ff.ffcmed,       &ff.ffcrms,
                      &ff.ffcdiffmn,   &ff.ffcdiffmx,   &ff.ffcdiffav,   &ff.ffcdiffmed,   &ff.ffcdiffrms,
                      &ff.ffcccratmn,  &ff.ffcccratmx,  &ff.ffcccratav,  &ff.ffcccratmed,  &ff.ffcccratrms,
                      &ff.ffcccstomn,  &ff.ffcccstomx,  &ff.ffcccstoav,  &ff.ffcccstomed,  &ff.ffcccstorms})
        *x = 0.0;

    auto &g = karven_glfits;
    g.ngfits = g.nngfits = g.nlfits = g.nnlfits = 0;
    auto &b = karven_brbuf;
    b.nxbr = b.nybr = b.nzbr = b.nurpsbr = b.ndtbr = 0;
    karven_terrpar.terrdaps = karven_terrpar.terrbck = false;
    karven_dapsrepeat.nrepeatedazel = 0;
    karven_dapsnotset.nnotsetaz = karven_dapsnotset.nnotsetel = 0;
    karven_singlesp.nsinglespikeaz = karven_singlesp.nsinglespikeel = 0;

    auto &m = karven_dmask;
    m.synchroprobl = m.losttr = m.blxof = m.blyof = false;
    m.wrcooerr = m.cooerrwten = m.wrfninerr = m.fninerrwten = false;
    m.percdm = m.percdmtraz = m.percdmtrel = 0.0f;

    auto &l = karven_dlost;
    l.nslost = l.nsmisatsubscstart = l.nsmisatsubscend = l.nasmisatsubscstart = l.nasmisatsubscend = 0;
    l.nafmisatsubscstart = l.nafmisatsubscend = l.nsrmisatsubscstart = l.nsrmisatsubscend = 0;
    l.nsprevsubsc = l.nasprevsubsc = l.nafprevsubsc = l.nsrprevsubsc = 0;
    l.tsmisatsubscstart = l.tsmisatsubscend = l.tsprevsubsc = 0.0f;
    l.tasmisatsubscstart = l.tasmisatsubscend = l.tasprevsubsc = 0.0f;
    l.tafmisatsubscstart = l.tafmisatsubscend = l.tafprevsubsc = 0.0f;
    l.tsrmisatsubscstart = l.tsrmisatsubscend = l.tsrprevsubsc = 0.0f;
    l.missdefsubstimesum = l.asgapsum = l.afgapsum = l.srgapsum = 0.0;
    l.percslost = 0.0f;
}

void misetdef(bool &error) {
    error = false;
    karven_defs.blank.clear();
    if (read_settings() == settings::failed) {
        error = true;
        return;
    }
    midefdim();
    misetstart();
    bool failed = false;
    karven_define_variables(failed);
    if (failed) error = true;
}
