// The file: a layout of HDUs (keywords and columns with row generators) built
// from the simulation, the defects applied to it, then written with CFITSIO.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <fitsio.h>

#include "rawscan.h"

namespace rawscan {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double as2rad = pi / (180.0 * 3600.0);

struct Key {
    std::string name;
    char type = 'S'; // S string, D double, J integer, L logical
    std::string s;
    double d = 0.0;
    long long j = 0;
    bool l = false;
    std::string comment;
};

struct Column {
    std::string name;
    char code = 'D'; // D, E, J, A
    int repeat = 1;  // elements per cell; the width for A
    std::string unit;
    std::function<void(long row, double *out)> num; // fills repeat values of a 0-based row
    std::function<std::string(long row)> text;
    std::vector<std::pair<long, std::string>> cells; // set_cell: 1-based row, value
};

struct Hdu {
    bool primary = false;
    std::string extname; // "" writes none
    std::vector<Key> keys;
    std::vector<Column> columns;
    long rows = 0;
    long generated = 0;              // rows the generators know; later rows repeat the last
    std::vector<std::string> remove; // structural keywords deleted after writing
    std::vector<Key> extra;          // structural keywords changed after writing
};

Key ks(const std::string &n, const std::string &v, const std::string &c = "") {
    return {n, 'S', v, 0, 0, false, c};
}
Key kd(const std::string &n, double v, const std::string &c = "") {
    return {n, 'D', "", v, 0, false, c};
}
Key kj(const std::string &n, long long v, const std::string &c = "") {
    return {n, 'J', "", 0, v, false, c};
}

Column cnum(const std::string &n, char code, int repeat, const std::string &unit,
            std::function<void(long, double *)> f) {
    Column c;
    c.name = n;
    c.code = code;
    c.repeat = repeat;
    c.unit = unit;
    c.num = std::move(f);
    return c;
}
Column ctext(const std::string &n, int width, std::function<std::string(long)> f) {
    Column c;
    c.name = n;
    c.code = 'A';
    c.repeat = width;
    c.text = std::move(f);
    return c;
}
// A column of one value per row taken from a vector.
Column cvec(const std::string &n, char code, const std::string &unit, std::vector<double> v) {
    auto data = std::make_shared<std::vector<double>>(std::move(v));
    return cnum(n, code, 1, unit, [data](long r, double *o) { *o = (*data)[static_cast<std::size_t>(r)]; });
}

class Layout {
  public:
    Layout(const Scenario &s, const Simulation &sim) : s_(s), sim_(sim) {}
    std::vector<Hdu> build();

  private:
    const Scenario &s_;
    const Simulation &sim_;

    long trace_rows() const {
        const double covered = (sim_.scan_end() - sim_.mjd_obs()) * 86400.0 + s_.tail_s;
        return std::max(1L, static_cast<long>(std::floor(covered * s_.slow_rate)));
    }
    double trace_mjd(long row, int k) const {
        return sim_.mjd_obs() +
               (static_cast<double>(row) + static_cast<double>(k) / s_.trace_rate) / s_.slow_rate / 86400.0;
    }
    std::string system_of(std::size_t k) const {
        const std::string &sys = s_.subscans[k].system;
        return sys.empty() ? s_.system : sys;
    }
    std::string system_at(int sub) const {
        return sub >= 0 ? system_of(static_cast<std::size_t>(sub)) : s_.system;
    }
    int subscan_number(std::size_t k) const {
        return s_.subscans[k].number > 0 ? s_.subscans[k].number : static_cast<int>(k) + 1;
    }

    Hdu primary() const;
    Hdu scan() const;
    Hdu frontend() const;
    Hdu backend() const;
    Hdu subscans() const;
    Hdu antenna_slow() const;
    Hdu antenna_fast() const;
    Hdu subreflector() const;
    Hdu backend_data() const;
    Hdu tau() const;
};

Hdu Layout::primary() const {
    Hdu h;
    h.primary = true;
    const int nsub = static_cast<int>(s_.subscans.size());
    double exptime = 0.0;
    for (std::size_t k = 0; k < s_.subscans.size(); ++k)
        exptime += sim_.duration(k);
    auto &k = h.keys;
    k.push_back(ks("TELESCOP", s_.telescop, "telescope"));
    k.push_back(ks("ORIGIN", s_.origin, "organisation that wrote the file"));
    k.push_back(ks("CREATOR", s_.creator, "software that wrote the file"));
    k.push_back(kd("OMBFTSVE", s_.version, "OMBFITS format version"));
    if (s_.version >= 10.77) {
        k.push_back(kj("DAQVE", s_.daqve, "DAQ version"));
        if (s_.tovarun > 0) k.push_back(kj("TOVARUN", s_.tovarun, "cryostat run"));
    }
    k.push_back(ks("INSTRUME", s_.instrume, "backend"));
    k.push_back(ks("OBJECT", s_.object, "source name"));
    k.push_back(kd("LONGOBJ", s_.ra_deg, "[deg] source longitude"));
    k.push_back(kd("LATOBJ", s_.dec_deg, "[deg] source latitude"));
    k.push_back(ks("TIMESYS", "UTC", "time system"));
    k.push_back(kd("MJD-OBS", sim_.mjd_obs(), "[d] MJD of the scan start"));
    k.push_back(ks("DATE-OBS", mjd_to_iso(sim_.mjd_obs()), "start of the scan"));
    k.push_back(ks("PROJID", s_.projid, "project"));
    k.push_back(kd("EXPTIME", exptime, "[s] exposure"));
    k.push_back(kj("N_OBS", nsub, "subscans of the scan"));
    k.push_back(kj("N_OBSP", s_.n_obsp > 0 ? s_.n_obsp : nsub, "subscans observed"));
    k.push_back(kd("LST", sim_.lst(sim_.mjd_obs()) * 43200.0 / pi, "[s] LST at the start"));
    k.push_back(ks("OBSTYPE", s_.obstype, "kind of observation"));
    k.push_back(kj("NUSEFEED", static_cast<long long>(s_.pixels.size()), "feeds in use"));
    if (s_.version >= 10.73) {
        k.push_back(ks("PURPOSE", s_.purpose.empty() ? "none" : s_.purpose, "purpose of the scan"));
        k.push_back(ks("COMMENTS", s_.comments, "comments"));
    }
    return h;
}

Hdu Layout::scan() const {
    Hdu h;
    h.extname = "OMBF-scan";
    auto &k = h.keys;
    k.push_back(kd("TELSIZE", s_.telsize, "[m] telescope diameter"));
    k.push_back(kd("SITELONG", s_.site_lon_deg, "[deg] site longitude"));
    k.push_back(kd("SITELAT", s_.site_lat_deg, "[deg] site latitude"));
    k.push_back(kd("SITEELEV", s_.site_elev_m, "[m] site altitude"));
    k.push_back(ks("PROJID", s_.projid, "project"));
    k.push_back(ks("OBSID", s_.obsid, "observer"));
    k.push_back(ks("OPERATOR", s_.operator_name, "operator"));
    k.push_back(kj("SCANNUM", s_.scan, "scan number"));
    k.push_back(kd("UT1UTC", s_.ut1utc_s, "[s] UT1-UTC"));
    k.push_back(kd("POLEX", 1.0e-7, "[rad] polar motion x"));
    k.push_back(kd("POLEY", 2.0e-7, "[rad] polar motion y"));
    k.push_back(kd("EQUINOX", s_.equinox, "equinox of the coordinates"));
    k.push_back(ks("SWTCHMOD", s_.swtchmod, "switching mode"));
    k.push_back(kj("NOSWITCH", s_.noswitch, "switching phases"));
    k.push_back(kd("PHASETIM", sim_.phase_time(), "[s] phase time"));
    const char *p[] = {"P1", "P2", "P3", "P4", "P5", "P7", "P8", "P9"};
    for (int i = 0; i < 8; ++i)
        k.push_back(kd(p[i], 1.0e-5 * (i + 1), "[rad] pointing model"));
    k.push_back(kd("RXHORI", 2.0e-5, "[rad] receiver offset"));
    k.push_back(kd("RXVERT", -1.0e-5, "[rad] receiver offset"));
    for (int i = 0; i < 8; ++i)
        k.push_back(kd(std::string(p[i]) + "COR", 1.0e-6 * (i + 1), "[rad] correction"));
    k.push_back(kd("RXHORICO", 1.0e-6, "[rad] receiver offset correction"));
    k.push_back(kd("RXVERTCO", -1.0e-6, "[rad] receiver offset correction"));
    k.push_back(kd("FOCUSX", s_.focus_mm[0], "[mm] focus"));
    k.push_back(kd("FOCUSY", s_.focus_mm[1], "[mm] focus"));
    k.push_back(kd("FOCUSZ", s_.focus_mm[2], "[mm] focus"));
    k.push_back(kd("P4CORINC", 3.0e-6, "[rad] incremental correction"));
    k.push_back(kd("P5CORINC", -3.0e-6, "[rad] incremental correction"));
    const std::string day = mjd_to_iso(std::floor(sim_.mjd_obs()) - 1.0);
    k.push_back(ks("DATE-INC", day, "date of the incremental corrections"));
    k.push_back(kd("PRESSURE", s_.pressure_hpa, "[hPa] pressure"));
    k.push_back(kd("TAMBIENT", s_.tambient_c, "[Celsius] ambient temperature"));
    k.push_back(kd("HUMIDITY", s_.humidity, "[%] humidity"));
    k.push_back(ks("DATE-WEA", mjd_to_iso(sim_.mjd_obs()), "date of the weather values"));
    k.push_back(kd("WINDDIR", s_.winddir_deg, "[deg] wind direction"));
    k.push_back(kd("WINDVEL", s_.windvel_ms, "[m/s] wind"));
    k.push_back(kd("WINDVELM", s_.windvelm_ms, "[m/s] wind maximum"));
    k.push_back(kd("THOT", s_.thot_k, "[K] hot load"));
    k.push_back(ks("DATE-HOT", mjd_to_iso(sim_.mjd_obs() - 0.01), "date of the hot load"));
    k.push_back(kd("TIPTAUZ", s_.tiptauz, "zenith opacity of the last tipping"));
    k.push_back(kd("TIPTAUE", s_.tiptaue, "its error"));
    k.push_back(kd("TIPTAUC", s_.tiptauc, "its chi square"));
    k.push_back(ks("DATE-TIP", mjd_to_iso(sim_.mjd_obs() - 0.02), "date of the last tipping"));
    k.push_back(kj("RECON", s_.recon, "receiver pixel on the source"));
    k.push_back(kj("RECCNTRL", s_.reccntrl, "reference receiver pixel"));
    std::vector<std::string> names;
    std::vector<double> xs, ys;
    for (const auto &o : s_.sysoff) {
        names.push_back(o.name);
        xs.push_back(o.x_as * as2rad);
        ys.push_back(o.y_as * as2rad);
    }
    h.rows = h.generated = static_cast<long>(names.size());
    h.columns.push_back(ctext("SYSOFF", 15, [names](long r) { return names[static_cast<std::size_t>(r)]; }));
    h.columns.push_back(cvec("XOFFSET", 'E', "rad", xs));
    h.columns.push_back(cvec("YOFFSET", 'E', "rad", ys));
    return h;
}

Hdu Layout::frontend() const {
    Hdu h;
    h.extname = "OMBF-frontend";
    const auto n = static_cast<long long>(s_.pixels.size());
    h.keys.push_back(kj("FEBEFEED", n, "feeds defined"));
    h.keys.push_back(kj("NUSEFEED", n, "feeds in use"));
    h.rows = h.generated = 1;
    const int array = s_.array;
    const std::string rec = !s_.recname.empty() ? s_.recname : array == 2 ? "2mm" : "1mm";
    h.columns.push_back(cnum("ARRAY", 'J', 1, "", [array](long, double *o) { *o = array; }));
    h.columns.push_back(ctext("RECNAME", 20, [rec](long) { return rec; }));
    const double f = s_.restfreq_ghz;
    h.columns.push_back(cnum("RESTFREQ", 'D', 1, "GHz", [f](long, double *o) { *o = f; }));
    return h;
}

Hdu Layout::backend() const {
    Hdu h;
    h.extname = "OMBF-backend";
    const auto n = static_cast<long long>(s_.pixels.size());
    h.keys.push_back(kj("FEBEFEED", n, "feeds defined"));
    h.keys.push_back(kj("NUSEFEED", n, "feeds in use"));
    h.keys.push_back(kj("NVPPHASE", s_.nvpphase, "values per phase"));
    h.rows = h.generated = static_cast<long>(n);
    std::vector<std::string> names;
    std::vector<double> num, arr, box, type, voie, freq, level, width, flag, tune;
    for (std::size_t i = 0; i < s_.pixels.size(); ++i) {
        const Pixel &p = s_.pixels[i];
        names.push_back(p.name.empty() ? "K" + std::to_string(i + 1) : p.name);
        num.push_back(static_cast<double>(i + 1));
        arr.push_back(s_.array);
        box.push_back(p.acqbox);
        type.push_back(p.type);
        voie.push_back(static_cast<double>(i % 8));
        freq.push_back(s_.ftone_hz + 1.0e6 * static_cast<double>(i));
        level.push_back(-20.0);
        width.push_back(5.0e4);
        flag.push_back(0.0);
        tune.push_back(0.5);
    }
    h.columns.push_back(ctext("name", 5, [names](long r) { return names[static_cast<std::size_t>(r)]; }));
    h.columns.push_back(cvec("num", 'J', "", num));
    h.columns.push_back(cvec("array", 'J', "", arr));
    h.columns.push_back(cvec("acqbox", 'J', "", box));
    h.columns.push_back(cvec("type", 'E', "", type));
    h.columns.push_back(cvec("voie", 'E', "", voie));
    h.columns.push_back(cvec("frequency", 'E', "Hz", freq));
    h.columns.push_back(cvec("level", 'E', "dB", level));
    h.columns.push_back(cvec("width", 'E', "Hz", width));
    h.columns.push_back(cvec("flag", 'E', "", flag));
    h.columns.push_back(cvec("tune_angle", 'E', "rad", tune));
    return h;
}

Hdu Layout::subscans() const {
    Hdu h;
    h.extname = "OMBF-subscans";
    const std::size_t n = s_.subscans.size();
    h.rows = h.generated = static_cast<long>(n);
    std::vector<std::string> start, end, type, sys, fot;
    std::vector<double> number, xoff, yoff, foff, setime, xs, xe, ys, ye, vs, ve;
    for (std::size_t k = 0; k < n; ++k) {
        const Subscan &u = s_.subscans[k];
        number.push_back(subscan_number(k));
        start.push_back(mjd_to_iso(sim_.subscan_start(k)));
        end.push_back(mjd_to_iso(sim_.subscan_end(k)));
        type.push_back(u.type);
        sys.push_back(system_of(k));
        xoff.push_back(u.xoff_as);
        yoff.push_back(u.yoff_as);
        fot.push_back(u.fotransl);
        foff.push_back(u.fooffset_mm);
        setime.push_back(sim_.duration(k));
        xs.push_back(u.x0_as * as2rad);
        xe.push_back(u.x1_as * as2rad);
        ys.push_back(u.y0_as * as2rad);
        ye.push_back(u.y1_as * as2rad);
        vs.push_back(sim_.speed_start(k) * as2rad);
        ve.push_back(sim_.speed_end(k) * as2rad);
    }
    auto text = [](std::vector<std::string> v) {
        return [v = std::move(v)](long r) { return v[static_cast<std::size_t>(r)]; };
    };
    h.columns.push_back(cvec("Subscan", 'J', "", number));
    h.columns.push_back(ctext("DATE-OBS", 23, text(start)));
    h.columns.push_back(ctext("DATE-END", 23, text(end)));
    h.columns.push_back(ctext("SUBSTYPE", 8, text(type)));
    h.columns.push_back(ctext("SYSTEMOF", 20, text(sys)));
    h.columns.push_back(cvec("SUBSXOFF", 'D', "arcsec", xoff));
    h.columns.push_back(cvec("SUBSYOFF", 'D', "arcsec", yoff));
    h.columns.push_back(ctext("FOTRANSL", 8, text(fot)));
    h.columns.push_back(cvec("FOOFFSET", 'D', "mm", foff));
    h.columns.push_back(cvec("SETIME01", 'D', "s", setime));
    h.columns.push_back(cvec("SEXSTA01", 'D', "rad", xs));
    h.columns.push_back(cvec("SEXEND01", 'D', "rad", xe));
    h.columns.push_back(cvec("SEYSTA01", 'D', "rad", ys));
    h.columns.push_back(cvec("SEYEND01", 'D', "rad", ye));
    h.columns.push_back(cvec("SESPES01", 'D', "rad/s", vs));
    h.columns.push_back(cvec("SESPEE01", 'D', "rad/s", ve));
    return h;
}

Hdu Layout::antenna_slow() const {
    Hdu h;
    h.extname = "OMBF-antenna-s";
    h.rows = h.generated = trace_rows();
    h.keys.push_back(kj("SLOWRATE", s_.slow_rate, "[1/s] slow samples per second"));
    h.keys.push_back(kj("TRACERAT", s_.trace_rate, "fast samples per slow sample"));
    // Every row's values, once: subscan, MJD, LST, offsets, commanded az/el, base.
    const long n = h.rows;
    std::vector<std::vector<double>> v(9, std::vector<double>(static_cast<std::size_t>(n)));
    for (long r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const double t = trace_mjd(r, 0);
        double x = 0, y = 0;
        int sub = -1;
        sim_.offset(t, x, y, sub);
        double az = 0, el = 0;
        sim_.horizontal(t, x, y, system_at(sub), az, el);
        v[0][i] = sub >= 0 ? subscan_number(static_cast<std::size_t>(sub)) : 0;
        v[1][i] = t;
        v[2][i] = sim_.lst(t) * 43200.0 / pi;
        v[3][i] = x * as2rad;
        v[4][i] = y * as2rad;
        v[5][i] = az;
        v[6][i] = el;
        v[7][i] = s_.ra_deg * pi / 180.0;
        v[8][i] = s_.dec_deg * pi / 180.0;
    }
    const char *names[9] = {"SUBSCAN",  "MJD",       "LST",     "LONGOFF", "LATOFF",
                            "CAZIMUTH", "CELEVATIO", "BASLONG", "BASLAT"};
    const char *units[9] = {"", "d", "s", "rad", "rad", "rad", "rad", "rad", "rad"};
    for (int c = 0; c < 9; ++c)
        h.columns.push_back(cvec(names[c], c == 0 ? 'J' : 'D', units[c], v[static_cast<std::size_t>(c)]));
    return h;
}

Hdu Layout::antenna_fast() const {
    Hdu h;
    h.extname = "OMBF-antenna-f";
    h.rows = h.generated = trace_rows();
    const int n = s_.trace_rate;
    const long rows = h.rows;
    // Every fast sample once: the encoder position is the commanded one plus the tracking error.
    std::vector<std::vector<double>> v(6, std::vector<double>(static_cast<std::size_t>(rows * n)));
    for (long r = 0; r < rows; ++r) {
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(r * n + k);
            const double t = trace_mjd(r, k);
            double x = 0, y = 0, az = 0, el = 0;
            int sub = -1;
            sim_.offset(t, x, y, sub);
            sim_.horizontal(t, x, y, system_at(sub), az, el);
            const double e = s_.tracking_error_as * as2rad;
            const double eel = e * gaussian(s_.seed, 1000001, i);
            const double eaz = e * gaussian(s_.seed, 1000002, i) / std::max(1e-6, std::cos(el));
            if (k == 0)
                v[0][static_cast<std::size_t>(r)] =
                    sub >= 0 ? subscan_number(static_cast<std::size_t>(sub)) : 0;
            v[1][i] = t;
            v[2][i] = az + eaz;
            v[3][i] = eaz;
            v[4][i] = el + eel;
            v[5][i] = eel;
        }
    }
    auto cell = [n](std::vector<double> data) {
        auto d = std::make_shared<std::vector<double>>(std::move(data));
        return [d, n](long r, double *o) { std::copy_n(d->begin() + r * n, n, o); };
    };
    v[0].resize(static_cast<std::size_t>(rows));
    h.columns.push_back(cvec("SUBSCAN", 'J', "", v[0]));
    const char *names[5] = {"MJDFAST", "AZIMUTH", "TRACKING_AZ", "ELEVATION", "TRACKING_EL"};
    const char *units[5] = {"d", "rad", "rad", "rad", "rad"};
    for (int c = 0; c < 5; ++c)
        h.columns.push_back(cnum(names[c], 'D', n, units[c], cell(v[static_cast<std::size_t>(c + 1)])));
    h.columns.push_back(cnum("AZTRACKFLAG", 'J', n, "", [n](long, double *o) { std::fill(o, o + n, 0.0); }));
    h.columns.push_back(cnum("ELTRACKFLAG", 'J', n, "", [n](long, double *o) { std::fill(o, o + n, 0.0); }));
    return h;
}

Hdu Layout::subreflector() const {
    Hdu h;
    h.extname = "OMBF-subreflector";
    const double covered = (sim_.scan_end() - sim_.mjd_obs()) * 86400.0 + s_.tail_s;
    h.rows = h.generated = std::max(1L, static_cast<long>(std::floor(covered * s_.subref_rate_hz)));
    const long n = h.rows;
    std::vector<std::vector<double>> v(9, std::vector<double>(static_cast<std::size_t>(n)));
    for (long r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const double t = sim_.mjd_obs() + static_cast<double>(r) / s_.subref_rate_hz / 86400.0;
        double x = 0, y = 0;
        int sub = -1;
        sim_.offset(t, x, y, sub);
        double f[3] = {s_.focus_mm[0], s_.focus_mm[1], s_.focus_mm[2]};
        if (sub >= 0) {
            const Subscan &u = s_.subscans[static_cast<std::size_t>(sub)];
            const char axis = u.fotransl.empty() ? 'Z' : static_cast<char>(std::toupper(u.fotransl[0]));
            if (axis >= 'X' && axis <= 'Z') f[axis - 'X'] += u.fooffset_mm;
        }
        double az = 0, el = 0;
        sim_.horizontal(t, x, y, system_at(sub), az, el);
        v[0][i] = sub >= 0 ? subscan_number(static_cast<std::size_t>(sub)) : 0;
        v[1][i] = t;
        v[2][i] = f[0];
        v[3][i] = f[1];
        v[4][i] = f[2];
        v[8][i] = el;
    }
    const char *names[9] = {"SUBSCAN", "MJD",   "FOCUS_X", "FOCUS_Y",  "FOCUS_Z",
                            "PHI_X",   "PHI_Y", "PHI_Z",   "FEEDANGLE"};
    const char *units[9] = {"", "d", "mm", "mm", "mm", "rad", "rad", "rad", "rad"};
    for (int c = 0; c < 9; ++c)
        h.columns.push_back(cvec(names[c], c == 0 ? 'J' : 'D', units[c], v[static_cast<std::size_t>(c)]));
    return h;
}

Hdu Layout::backend_data() const {
    Hdu h;
    h.extname = "OMBF-backendTOVA";
    h.rows = h.generated = sim_.samples();
    h.keys.push_back(kd("TSTAMPED", s_.tstamped, "time stamp within a phase"));
    if (s_.dffrequ_hz > 0.0) h.keys.push_back(kd("DFFREQU", s_.dffrequ_hz, "[Hz] tone modulation step"));
    const int n = static_cast<int>(s_.pixels.size());
    const char form = s_.iq_form.empty() ? 'D' : s_.iq_form[0];
    const Layout *self = this;
    auto i0 = [self](std::size_t p) {
        const double v = self->s_.pixels[p].i0;
        return v != 0.0 ? v : 100.0 + static_cast<double>(p);
    };
    const double df = s_.dffrequ_hz > 0.0 ? s_.dffrequ_hz : 4000.0;
    const double sign = -static_cast<double>(sim_.daq_sign());
    auto icol = [self, i0, df, sign, n](long r, double *o) {
        self->sim_.signals(r, o);
        for (int p = 0; p < n; ++p)
            o[p] = i0(static_cast<std::size_t>(p)) - sign * o[p] / df;
    };
    auto constant = [n](double v) { return [n, v](long, double *o) { std::fill(o, o + n, v); }; };
    h.columns.push_back(cnum("I", form, n, "", icol));
    h.columns.push_back(cnum("Q", form, n, "", constant(1.0)));
    h.columns.push_back(cnum("DI", form, n, "", constant(1.0)));
    h.columns.push_back(cnum("DQ", form, n, "", constant(0.0)));
    if (s_.version >= 10.75) {
        h.columns.push_back(cnum("PI", form, n, "", icol));
        h.columns.push_back(cnum("PQ", form, n, "", constant(1.0)));
    }
    const double ftone = s_.ftone_hz;
    h.columns.push_back(cnum("FTONE", 'D', n, "Hz", [ftone, n](long, double *o) {
        for (int p = 0; p < n; ++p)
            o[p] = ftone + 1.0e6 * p;
    }));
    h.columns.push_back(cnum("KFLAG", 'J', n, "", [self, n](long r, double *o) {
        double x = 0, y = 0;
        int sub = -1;
        self->sim_.offset(self->sim_.sample_mjd(r), x, y, sub);
        const int f = sub >= 0 ? self->s_.subscans[static_cast<std::size_t>(sub)].kflag : 0;
        std::fill(o, o + n, static_cast<double>(f));
    }));
    auto stamp = [self](long r, double *o) { *o = self->sim_.sample_stamp(r); };
    if (s_.version < 10.1) {
        h.columns.push_back(cnum("A_t_utc", 'D', 1, "s", stamp));
    } else if (s_.version < 10.5) {
        h.columns.push_back(cnum("F_t_utc", 'D', 1, "s", stamp));
    } else {
        h.columns.push_back(cnum("PPS_t", 'D', 1, "s", stamp));
        h.columns.push_back(cnum("PPS_diff", 'D', 1, "s", [](long, double *o) { *o = 0.0; }));
    }
    return h;
}

Hdu Layout::tau() const {
    Hdu h;
    h.extname = "OMBF-tau-225G";
    const int n = std::max(0, s_.tau_rows);
    h.rows = h.generated = n;
    const double t0 = sim_.mjd_obs(), t1 = sim_.scan_end();
    const double tau = s_.tau225;
    h.columns.push_back(
        cnum("INDEX", 'J', 1, "", [](long r, double *o) { *o = static_cast<double>(r + 1); }));
    h.columns.push_back(cnum("MJD", 'D', 1, "d", [t0, t1, n](long r, double *o) {
        *o = n > 1 ? t0 + (t1 - t0) * static_cast<double>(r) / (n - 1) : t0;
    }));
    h.columns.push_back(
        cnum("Tau225", 'E', 1, "", [tau](long r, double *o) { *o = tau + 0.001 * static_cast<double>(r); }));
    h.columns.push_back(cnum("Sigma", 'E', 1, "", [](long, double *o) { *o = 0.005; }));
    h.columns.push_back(
        cnum("Fit", 'E', 1, "", [tau](long r, double *o) { *o = tau + 0.001 * static_cast<double>(r); }));
    return h;
}

std::vector<Hdu> Layout::build() {
    std::vector<Hdu> v;
    v.push_back(primary());
    v.push_back(scan());
    v.push_back(frontend());
    v.push_back(backend());
    v.push_back(subscans());
    v.push_back(antenna_slow());
    v.push_back(antenna_fast());
    v.push_back(subreflector());
    v.push_back(backend_data());
    if (s_.version >= 10.4) v.push_back(tau());
    return v;
}

// Defects ---------------------------------------------------------------

bool find_hdu(std::vector<Hdu> &v, const std::string &id, std::size_t &index) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if ((id == "PRIMARY" && v[i].primary) || (!v[i].primary && v[i].extname == id)) {
            index = i;
            return true;
        }
    char *end = nullptr;
    const long n = std::strtol(id.c_str(), &end, 10);
    if (end != nullptr && *end == '\0' && n >= 1 && static_cast<std::size_t>(n) <= v.size()) {
        index = static_cast<std::size_t>(n - 1);
        return true;
    }
    return false;
}

Key typed_key(const std::string &name, const std::string &value) {
    char *end = nullptr;
    const long long j = std::strtoll(value.c_str(), &end, 10);
    if (!value.empty() && *end == '\0') return kj(name, j);
    const double d = std::strtod(value.c_str(), &end);
    if (!value.empty() && *end == '\0') return kd(name, d);
    if (value == "T" || value == "F") {
        Key k{name, 'L', "", 0, 0, value == "T", ""};
        return k;
    }
    return ks(name, value);
}

bool apply_defect(std::vector<Hdu> &v, const Defect &d, std::string &error) {
    const auto &a = d.args;
    auto need = [&](std::size_t n) {
        if (a.size() >= n) return true;
        error = "defect " + d.op + " needs " + std::to_string(n) + " argument(s)";
        return false;
    };
    std::size_t h = 0;
    auto hdu = [&](const std::string &id) {
        if (find_hdu(v, id, h)) return true;
        error = "defect " + d.op + ": no HDU " + id;
        return false;
    };
    auto key = [&](Hdu &x, const std::string &name) {
        return std::find_if(x.keys.begin(), x.keys.end(), [&](const Key &k) { return k.name == name; });
    };
    auto col = [&](Hdu &x, const std::string &name) {
        return std::find_if(x.columns.begin(), x.columns.end(),
                            [&](const Column &c) { return c.name == name; });
    };
    auto no_col = [&](const std::string &name) {
        error = "defect " + d.op + ": no column " + name;
        return false;
    };
    if (d.op == "drop_keyword") {
        if (!need(2) || !hdu(a[0])) return false;
        Hdu &x = v[h];
        if (a[1] == "EXTNAME")
            x.extname.clear();
        else if (auto it = key(x, a[1]); it != x.keys.end())
            x.keys.erase(it);
        else
            x.remove.push_back(a[1]);
    } else if (d.op == "rename_keyword") {
        if (!need(3) || !hdu(a[0])) return false;
        auto it = key(v[h], a[1]);
        if (it == v[h].keys.end()) return (error = "defect rename_keyword: no keyword " + a[1]), false;
        it->name = a[2];
    } else if (d.op == "set_keyword") {
        if (!need(3) || !hdu(a[0])) return false;
        Hdu &x = v[h];
        Key k = typed_key(a[1], a[2]);
        if (a[1] == "EXTNAME")
            x.extname = a[2];
        else if (auto it = key(x, a[1]); it != x.keys.end()) {
            k.comment = it->comment;
            *it = k;
        } else
            x.extra.push_back(k);
    } else if (d.op == "move_keyword") {
        if (!need(3) || !hdu(a[0])) return false;
        auto it = key(v[h], a[1]);
        if (it == v[h].keys.end()) return (error = "defect move_keyword: no keyword " + a[1]), false;
        const Key k = *it;
        v[h].keys.erase(it);
        if (!hdu(a[2])) return false;
        v[h].keys.push_back(k);
    } else if (d.op == "drop_column") {
        if (!need(2) || !hdu(a[0])) return false;
        auto it = col(v[h], a[1]);
        if (it == v[h].columns.end()) return no_col(a[1]);
        v[h].columns.erase(it);
    } else if (d.op == "rename_column") {
        if (!need(3) || !hdu(a[0])) return false;
        auto it = col(v[h], a[1]);
        if (it == v[h].columns.end()) return no_col(a[1]);
        it->name = a[2];
    } else if (d.op == "move_column") {
        if (!need(3) || !hdu(a[0])) return false;
        auto it = col(v[h], a[1]);
        if (it == v[h].columns.end()) return no_col(a[1]);
        Column c = *it;
        v[h].columns.erase(it);
        const auto pos =
            std::min<std::size_t>(std::max(1L, std::atol(a[2].c_str())) - 1, v[h].columns.size());
        v[h].columns.insert(v[h].columns.begin() + static_cast<long>(pos), c);
    } else if (d.op == "set_cell") {
        if (!need(4) || !hdu(a[0])) return false;
        auto it = col(v[h], a[1]);
        if (it == v[h].columns.end()) return no_col(a[1]);
        it->cells.emplace_back(std::atol(a[2].c_str()), a[3]);
    } else if (d.op == "drop_hdu") {
        if (!need(1) || !hdu(a[0])) return false;
        v.erase(v.begin() + static_cast<long>(h));
    } else if (d.op == "rename_hdu") {
        if (!need(2) || !hdu(a[0])) return false;
        v[h].extname = a[1];
    } else if (d.op == "move_hdu") {
        if (!need(2) || !hdu(a[0])) return false;
        Hdu x = std::move(v[h]);
        v.erase(v.begin() + static_cast<long>(h));
        const auto pos = std::min<std::size_t>(std::max(2L, std::atol(a[1].c_str())) - 1, v.size());
        v.insert(v.begin() + static_cast<long>(pos), std::move(x));
    } else if (d.op == "extra_hdu") {
        if (!need(2)) return false;
        Hdu x;
        x.extname = a[1];
        x.rows = x.generated = 1;
        x.columns.push_back(cnum("DUMMY", 'J', 1, "", [](long, double *o) { *o = 0.0; }));
        const auto pos = std::min<std::size_t>(std::max(2L, std::atol(a[0].c_str())) - 1, v.size());
        v.insert(v.begin() + static_cast<long>(pos), std::move(x));
    } else if (d.op == "rows") {
        if (!need(2) || !hdu(a[0])) return false;
        v[h].rows = std::max(0L, std::atol(a[1].c_str()));
    } else {
        error = "unknown defect " + d.op;
        return false;
    }
    return true;
}

// Output -----------------------------------------------------------------

std::string fits_message(int status) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    return text;
}

void write_key(fitsfile *f, const Key &k, int &st, bool update) {
    char *c = const_cast<char *>(k.comment.c_str());
    char *n = const_cast<char *>(k.name.c_str());
    switch (k.type) {
    case 'S':
        if (update)
            fits_update_key_str(f, n, k.s.c_str(), c, &st);
        else
            fits_write_key_str(f, n, k.s.c_str(), c, &st);
        break;
    case 'D':
        if (update)
            fits_update_key_dbl(f, n, k.d, -15, c, &st);
        else
            fits_write_key_dbl(f, n, k.d, -15, c, &st);
        break;
    case 'J':
        if (update)
            fits_update_key_lng(f, n, static_cast<LONGLONG>(k.j), c, &st);
        else
            fits_write_key_lng(f, n, static_cast<LONGLONG>(k.j), c, &st);
        break;
    default:
        if (update)
            fits_update_key_log(f, n, k.l ? 1 : 0, c, &st);
        else
            fits_write_key_log(f, n, k.l ? 1 : 0, c, &st);
    }
}

bool write_table(fitsfile *f, const Hdu &h, int &st) {
    std::vector<std::string> names, forms, units;
    for (const auto &c : h.columns) {
        names.push_back(c.name);
        forms.push_back(std::to_string(c.repeat) + c.code);
        units.push_back(c.unit);
    }
    std::vector<char *> tt, tf, tu;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tt.push_back(names[i].data());
        tf.push_back(forms[i].data());
        tu.push_back(units[i].data());
    }
    std::string ext = h.extname;
    fits_create_tbl(f, BINARY_TBL, 0, static_cast<int>(names.size()), tt.data(), tf.data(), tu.data(),
                    ext.empty() ? nullptr : ext.data(), &st);
    if (st != 0) return false;
    for (const auto &k : h.keys)
        write_key(f, k, st, false);
    // Rows in blocks, every column of a block in turn.
    const long block = 256;
    std::vector<double> buf;
    for (long r0 = 0; r0 < h.rows && st == 0; r0 += block) {
        const long nr = std::min(block, h.rows - r0);
        for (std::size_t c = 0; c < h.columns.size() && st == 0; ++c) {
            const Column &col = h.columns[c];
            const int cn = static_cast<int>(c + 1);
            if (col.code == 'A') {
                std::vector<std::string> s(static_cast<std::size_t>(nr));
                std::vector<char *> p;
                for (long r = 0; r < nr; ++r) {
                    s[static_cast<std::size_t>(r)] = col.text(std::min(r0 + r, h.generated - 1));
                    p.push_back(s[static_cast<std::size_t>(r)].data());
                }
                fits_write_col_str(f, cn, r0 + 1, 1, nr, p.data(), &st);
            } else {
                buf.assign(static_cast<std::size_t>(nr * col.repeat), 0.0);
                for (long r = 0; r < nr; ++r)
                    col.num(std::min(r0 + r, h.generated - 1), buf.data() + r * col.repeat);
                fits_write_col(f, TDOUBLE, cn, r0 + 1, 1, nr * col.repeat, buf.data(), &st);
            }
        }
    }
    for (std::size_t c = 0; c < h.columns.size() && st == 0; ++c)
        for (const auto &[row, value] : h.columns[c].cells) {
            if (row < 1 || row > h.rows) continue;
            const int cn = static_cast<int>(c + 1);
            if (h.columns[c].code == 'A') {
                std::string s = value;
                char *p = s.data();
                fits_write_col_str(f, cn, row, 1, 1, &p, &st);
            } else {
                std::vector<double> v(static_cast<std::size_t>(h.columns[c].repeat),
                                      std::atof(value.c_str()));
                fits_write_col(f, TDOUBLE, cn, row, 1, h.columns[c].repeat, v.data(), &st);
            }
        }
    return st == 0;
}

} // namespace

bool write_rawscan(const Scenario &s, const std::string &path, std::string &error) {
    if (s.pixels.empty() || s.subscans.empty()) {
        error = "a scenario needs pixels and subscans";
        return false;
    }
    const Simulation sim(s);
    // The row generators refer to the layout: it lives until the file is written.
    Layout layout(s, sim);
    std::vector<Hdu> hdus = layout.build();
    for (const auto &d : s.defects)
        if (!apply_defect(hdus, d, error)) return false;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    fitsfile *raw = nullptr;
    int st = 0;
    fits_create_file(&raw, path.c_str(), &st);
    if (st != 0) {
        error = "cannot create " + path + ": " + fits_message(st);
        return false;
    }
    for (const auto &h : hdus) {
        if (h.primary) {
            fits_create_img(raw, BYTE_IMG, 0, nullptr, &st);
            for (const auto &k : h.keys)
                write_key(raw, k, st, false);
        } else if (!write_table(raw, h, st)) {
            break;
        }
        for (const auto &k : h.extra)
            write_key(raw, k, st, true);
        for (const auto &name : h.remove)
            fits_delete_key(raw, name.c_str(), &st);
        if (st != 0) break;
    }
    // Closing writes the file (and compresses a .gz one): its status counts too.
    int close_status = 0;
    fits_close_file(raw, &close_status);
    if (st == 0) st = close_status;
    if (st == 0) return true;
    error = "writing " + path + ": " + fits_message(st);
    std::filesystem::remove(path, ec);
    return false;
}

std::string write_rawscan_in(const Scenario &s, const std::string &dir, std::string &error) {
    const std::string path = (std::filesystem::path(dir) / s.file_name()).string();
    return write_rawscan(s, path, error) ? path : std::string();
}

} // namespace rawscan
