// Scenario builders and the scenario text reader.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "rawscan.h"

namespace rawscan {

std::string Scenario::file_name() const {
    std::string date = date_obs.substr(0, 10);
    std::string ymd;
    for (char c : date)
        if (std::isdigit(static_cast<unsigned char>(c))) ymd += c;
    return "okea40m-" + backend_token + "-" + ymd + "s" + std::to_string(scan) + "-omb.fits" +
           (gzip ? ".gz" : "");
}

void add_map(Scenario &s, int rows, double length_as, double speed_as_s, double step_as, int tune,
             bool along_y) {
    const double half = length_as / 2.0;
    for (int k = 0; k < tune; ++k) {
        Subscan u;
        u.type = "tune";
        u.duration_s = 2.0;
        u.speed_as_s = 0.0;
        if (along_y) {
            u.xoff_as = -(rows - 1) * step_as / 2.0;
            u.y0_as = u.y1_as = -half;
        } else {
            u.yoff_as = -(rows - 1) * step_as / 2.0;
            u.x0_as = u.x1_as = -half;
        }
        s.subscans.push_back(u);
    }
    for (int r = 0; r < rows; ++r) {
        Subscan u;
        const double across = (r - (rows - 1) / 2.0) * step_as;
        const double a = r % 2 == 0 ? -half : half;
        if (along_y) {
            u.xoff_as = across;
            u.y0_as = a;
            u.y1_as = -a;
        } else {
            u.yoff_as = across;
            u.x0_as = a;
            u.x1_as = -a;
        }
        u.speed_as_s = speed_as_s;
        s.subscans.push_back(u);
    }
}

void add_cross(Scenario &s, double length_as, double speed_as_s) {
    const double h = length_as / 2.0;
    const double seg[4][4] = {{-h, 0, h, 0}, {h, 0, -h, 0}, {0, -h, 0, h}, {0, h, 0, -h}};
    for (const auto &g : seg) {
        Subscan u;
        u.x0_as = g[0];
        u.y0_as = g[1];
        u.x1_as = g[2];
        u.y1_as = g[3];
        u.speed_as_s = speed_as_s;
        s.subscans.push_back(u);
    }
}

void add_skydip(Scenario &s, double span_deg, double speed_deg_s) {
    s.system = "horizontal";
    for (int k = 0; k < 2; ++k) {
        Subscan u;
        u.type = "slewElev";
        u.system = "horizontal";
        const double a = k == 0 ? 0.0 : -span_deg * 3600.0;
        u.y0_as = a;
        u.y1_as = k == 0 ? -span_deg * 3600.0 : 0.0;
        u.speed_as_s = speed_deg_s * 3600.0;
        s.subscans.push_back(u);
    }
}

void add_track(Scenario &s, double duration_s) {
    Subscan u;
    u.type = "track";
    u.duration_s = duration_s;
    s.subscans.push_back(u);
}

void add_lissajous(Scenario &s, double duration_s, double ax_as, double ay_as, double px_s, double py_s) {
    Subscan u;
    u.duration_s = duration_s;
    u.lis_ax_as = ax_as;
    u.lis_ay_as = ay_as;
    u.lis_px_s = px_s;
    u.lis_py_s = py_s;
    s.subscans.push_back(u);
}

void add_pixel_grid(Scenario &s, int nx, int ny, double spacing_as) {
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Pixel p;
            p.x_as = (i - (nx - 1) / 2.0) * spacing_as;
            p.y_as = (j - (ny - 1) / 2.0) * spacing_as;
            p.acqbox = 1 + j % 4;
            s.pixels.push_back(p);
        }
}

namespace {

// Words of a line; double quotes keep blanks inside one word.
std::vector<std::string> words(const std::string &line) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string t;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                t += line[i++];
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                t += line[i++];
        }
        w.push_back(t);
    }
    return w;
}

bool number(const std::string &t, double &v) {
    char *end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return !t.empty() && end != nullptr && *end == '\0';
}

struct Reader {
    Scenario &s;
    std::vector<std::string> w;
    std::string error;

    bool need(std::size_t n) {
        if (w.size() >= n + 1) return true;
        error = "'" + w[0] + "' needs " + std::to_string(n) + " value(s)";
        return false;
    }
    bool num(std::size_t i, double &v) {
        if (i < w.size() && number(w[i], v)) return true;
        error = "'" + w[0] + "': not a number: " + (i < w.size() ? w[i] : std::string("(none)"));
        return false;
    }
    template <class T> bool set(std::size_t i, T &target) {
        double v = 0.0;
        if (!num(i, v)) return false;
        target = static_cast<T>(v);
        return true;
    }
    // key value pairs from word `from` on, handed to `apply`.
    bool pairs(std::size_t from, const std::function<bool(const std::string &, const std::string &)> &apply) {
        for (std::size_t i = from; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) {
                error = "'" + w[0] + "': no value for " + w[i];
                return false;
            }
            if (!apply(w[i], w[i + 1])) {
                if (error.empty()) error = "'" + w[0] + "': unknown or bad " + w[i] + " " + w[i + 1];
                return false;
            }
        }
        return true;
    }
};

bool to_num(const std::string &t, double &v) {
    return number(t, v);
}

} // namespace

bool parse_scenario(std::istream &in, Scenario &s, std::string &error) {
    Reader r{s, {}, {}};
    bool sysoff_given = false;
    std::string line;
    int lineno = 0;
    using Fn = std::function<bool()>;
    auto str = [&](std::string &target) -> Fn {
        return [&r, &target] { return r.need(1) && ((target = r.w[1]), true); };
    };
    auto dbl = [&](double &target) -> Fn { return [&r, &target] { return r.need(1) && r.set(1, target); }; };
    auto in4 = [&](int &target) -> Fn { return [&r, &target] { return r.need(1) && r.set(1, target); }; };
    std::map<std::string, Fn> simple = {
        {"version", dbl(s.version)},
        {"date", str(s.date_obs)},
        {"scan", in4(s.scan)},
        {"backend", str(s.backend_token)},
        {"telescop", str(s.telescop)},
        {"origin", str(s.origin)},
        {"creator", str(s.creator)},
        {"instrume", str(s.instrume)},
        {"daqve", in4(s.daqve)},
        {"tovarun", in4(s.tovarun)},
        {"object", str(s.object)},
        {"ra", dbl(s.ra_deg)},
        {"dec", dbl(s.dec_deg)},
        {"projid", str(s.projid)},
        {"obstype", str(s.obstype)},
        {"purpose", str(s.purpose)},
        {"comments", str(s.comments)},
        {"n_obsp", in4(s.n_obsp)},
        {"telsize", dbl(s.telsize)},
        {"obsid", str(s.obsid)},
        {"operator", str(s.operator_name)},
        {"ut1utc", dbl(s.ut1utc_s)},
        {"equinox", dbl(s.equinox)},
        {"swtchmod", str(s.swtchmod)},
        {"noswitch", in4(s.noswitch)},
        {"phasetim", dbl(s.phasetim_s)},
        {"pressure", dbl(s.pressure_hpa)},
        {"tambient", dbl(s.tambient_c)},
        {"humidity", dbl(s.humidity)},
        {"thot", dbl(s.thot_k)},
        {"recon", in4(s.recon)},
        {"reccntrl", in4(s.reccntrl)},
        {"array", in4(s.array)},
        {"recname", str(s.recname)},
        {"restfreq", dbl(s.restfreq_ghz)},
        {"nvpphase", in4(s.nvpphase)},
        {"dffrequ", dbl(s.dffrequ_hz)},
        {"tstamped", dbl(s.tstamped)},
        {"tstamped_true", dbl(s.tstamped_true)},
        {"ftone", dbl(s.ftone_hz)},
        {"iq_form", str(s.iq_form)},
        {"sample_rate", dbl(s.sample_rate_hz)},
        {"slow_rate", in4(s.slow_rate)},
        {"trace_rate", in4(s.trace_rate)},
        {"subref_rate", dbl(s.subref_rate_hz)},
        {"tau_rows", in4(s.tau_rows)},
        {"tau225", dbl(s.tau225)},
        {"lead", dbl(s.lead_s)},
        {"tail", dbl(s.tail_s)},
        {"system", str(s.system)},
        {"tracking", dbl(s.tracking_error_as)},
    };
    while (std::getline(in, line)) {
        ++lineno;
        r.w = words(line);
        r.error.clear();
        if (r.w.empty()) continue;
        std::string key = r.w[0];
        for (auto &c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool ok = true;
        if (auto it = simple.find(key); it != simple.end()) {
            ok = it->second();
        } else if (key == "gzip") {
            s.gzip = r.w.size() < 2 || r.w[1] == "1" || r.w[1] == "yes" || r.w[1] == "true";
        } else if (key == "site") {
            ok = r.need(3) && r.set(1, s.site_lon_deg) && r.set(2, s.site_lat_deg) && r.set(3, s.site_elev_m);
        } else if (key == "focus") {
            ok = r.need(3) && r.set(1, s.focus_mm[0]) && r.set(2, s.focus_mm[1]) && r.set(3, s.focus_mm[2]);
        } else if (key == "wind") {
            ok = r.need(3) && r.set(1, s.winddir_deg) && r.set(2, s.windvel_ms) && r.set(3, s.windvelm_ms);
        } else if (key == "tiptau") {
            ok = r.need(3) && r.set(1, s.tiptauz) && r.set(2, s.tiptaue) && r.set(3, s.tiptauc);
        } else if (key == "sysoff") {
            if (!sysoff_given) s.sysoff.clear();
            sysoff_given = true;
            Scenario::Sysoff o{};
            ok = r.need(3) && r.set(2, o.x_as) && r.set(3, o.y_as);
            o.name = ok ? r.w[1] : "";
            if (ok) s.sysoff.push_back(o);
        } else if (key == "pixels") {
            double nx = 0, ny = 0, sp = 0;
            ok = r.need(3) && r.num(1, nx) && r.num(2, ny) && r.num(3, sp);
            if (ok) add_pixel_grid(s, static_cast<int>(nx), static_cast<int>(ny), sp);
        } else if (key == "pixel") {
            Pixel p;
            ok = r.need(2) && r.set(1, p.x_as) && r.set(2, p.y_as) &&
                 r.pairs(3, [&](const std::string &k, const std::string &v) {
                     double d = 0.0;
                     if (k == "name") return (p.name = v), true;
                     if (!to_num(v, d)) return false;
                     if (k == "gain")
                         p.gain = d;
                     else if (k == "type")
                         p.type = static_cast<float>(d);
                     else if (k == "acqbox")
                         p.acqbox = static_cast<int>(d);
                     else if (k == "i0")
                         p.i0 = d;
                     else if (k == "drift")
                         p.drift_hz_s = d;
                     else
                         return false;
                     return true;
                 });
            if (ok) s.pixels.push_back(p);
        } else if (key == "subscan") {
            Subscan u;
            ok = r.pairs(1, [&](const std::string &k, const std::string &v) {
                double d = 0.0;
                if (k == "type") return (u.type = v), true;
                if (k == "system") return (u.system = v), true;
                if (k == "fotransl") return (u.fotransl = v), true;
                if (!to_num(v, d)) return false;
                const std::map<std::string, double *> m = {{"xoff", &u.xoff_as},
                                                           {"yoff", &u.yoff_as},
                                                           {"x0", &u.x0_as},
                                                           {"y0", &u.y0_as},
                                                           {"x1", &u.x1_as},
                                                           {"y1", &u.y1_as},
                                                           {"speed", &u.speed_as_s},
                                                           {"speed_end", &u.speed_end_as_s},
                                                           {"duration", &u.duration_s},
                                                           {"gap", &u.gap_s},
                                                           {"fooffset", &u.fooffset_mm},
                                                           {"ax", &u.lis_ax_as},
                                                           {"ay", &u.lis_ay_as},
                                                           {"px", &u.lis_px_s},
                                                           {"py", &u.lis_py_s}};
                if (k == "number") return (u.number = static_cast<int>(d)), true;
                if (k == "kflag") return (u.kflag = static_cast<int>(d)), true;
                const auto f = m.find(k);
                if (f == m.end()) return false;
                *f->second = d;
                return true;
            });
            if (ok) s.subscans.push_back(u);
        } else if (key == "map") {
            double rows = 3, length = 60, speed = 20, step = 10, tune = 0;
            bool along_y = false;
            ok = r.pairs(1, [&](const std::string &k, const std::string &v) {
                if (k == "along") return (along_y = v == "y"), true;
                double d = 0.0;
                if (!to_num(v, d)) return false;
                if (k == "rows")
                    rows = d;
                else if (k == "length")
                    length = d;
                else if (k == "speed")
                    speed = d;
                else if (k == "step")
                    step = d;
                else if (k == "tune")
                    tune = d;
                else
                    return false;
                return true;
            });
            if (ok) add_map(s, static_cast<int>(rows), length, speed, step, static_cast<int>(tune), along_y);
        } else if (key == "cross") {
            double length = 60, speed = 20;
            ok = r.pairs(1, [&](const std::string &k, const std::string &v) {
                double d = 0.0;
                if (!to_num(v, d)) return false;
                if (k == "length")
                    length = d;
                else if (k == "speed")
                    speed = d;
                else
                    return false;
                return true;
            });
            if (ok) add_cross(s, length, speed);
        } else if (key == "skydip") {
            double span = 50, speed = 2;
            ok = r.pairs(1, [&](const std::string &k, const std::string &v) {
                double d = 0.0;
                if (!to_num(v, d)) return false;
                if (k == "span")
                    span = d;
                else if (k == "speed")
                    speed = d;
                else
                    return false;
                return true;
            });
            if (ok) add_skydip(s, span, speed);
        } else if (key == "track") {
            double d = 10.0;
            ok = r.w.size() < 2 || r.num(1, d);
            if (ok) add_track(s, d);
        } else if (key == "lissajous") {
            double dur = 20, ax = 30, ay = 20, px = 10, py = 7;
            ok = r.pairs(1, [&](const std::string &k, const std::string &v) {
                double d = 0.0;
                if (!to_num(v, d)) return false;
                if (k == "duration")
                    dur = d;
                else if (k == "ax")
                    ax = d;
                else if (k == "ay")
                    ay = d;
                else if (k == "px")
                    px = d;
                else if (k == "py")
                    py = d;
                else
                    return false;
                return true;
            });
            if (ok) add_lissajous(s, dur, ax, ay, px, py);
        } else if (key == "source") {
            Source src;
            ok = r.need(2) && r.set(1, src.x_as) && r.set(2, src.y_as) &&
                 (r.w.size() < 4 || r.set(3, src.amplitude_hz)) && (r.w.size() < 5 || r.set(4, src.fwhm_as));
            if (ok) s.sources.push_back(src);
        } else if (key == "noise") {
            ok = r.pairs(1, [&](const std::string &k, const std::string &v) {
                double d = 0.0;
                if (!to_num(v, d)) return false;
                if (k == "white")
                    s.noise_white_hz = d;
                else if (k == "sky")
                    s.noise_sky_hz = d;
                else if (k == "seed")
                    s.seed = static_cast<std::uint64_t>(d);
                else
                    return false;
                return true;
            });
        } else if (key == "defect") {
            ok = r.need(1);
            if (ok) s.defects.push_back({r.w[1], std::vector<std::string>(r.w.begin() + 2, r.w.end())});
        } else {
            r.error = "unknown keyword '" + r.w[0] + "'";
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(lineno) + ": " + r.error;
            return false;
        }
    }
    if (s.pixels.empty()) add_pixel_grid(s, 2, 2, 20.0);
    if (s.subscans.empty()) add_map(s, 3, 60.0, 20.0, 10.0);
    return true;
}

bool read_scenario_file(const std::string &file, Scenario &s, std::string &error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    if (!parse_scenario(in, s, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

} // namespace rawscan
