#include "imageio/header/print.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "imageio/header/spectral.h"
#include "imageio/header/uv_codes.h"
#include "imageio/wcs/wcs_observatory.h"
#include "imageio/wcs/wcs_projection.h"
#include "system/format.h"
#include "system/message.h"
#include "system/text.h"

namespace {

constexpr int width = 79;
constexpr double pi = 3.141592653589793;
constexpr double deg = 180.0 / pi;

// The summary's lines: numbered from 1, 79 columns, as many as the header
// needs (large headers never run past the end).
struct page {
    std::vector<std::string> lines;
    int last = 0;
    std::string &at(int n) {
        if (static_cast<int>(lines.size()) < n) lines.resize(n, std::string(width, ' '));
        last = std::max(last, n);
        return lines[n - 1];
    }
    // A label at column 1 starts the line afresh.
    void label(int n, std::string_view text) {
        at(n) = std::string(width, ' ');
        put(n, 1, text);
    }
    void put(int n, int col, std::string_view text) {
        std::string &l = at(n);
        for (std::size_t i = 0; i < text.size() && col - 1 + static_cast<int>(i) < width; ++i)
            l[col - 1 + i] = text[i];
    }
};

std::string fmt(std::string_view f, std::initializer_list<zfmt_item> items) {
    return zfmt_string(f, items);
}

std::string sexa(double angle, int divisions) {
    std::string t;
    rad2sexa(angle, divisions, t, 15);
    return t;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string type_name(int form) {
    static const char *names[] = {"REAL*4",  "REAL*8",    "INTEGER*4", "LOGICAL",  "INTEGER*2",
                                  "BYTE",    "COMPLEX*4", "COMPLEX*8", "INTEGER*8"};
    if (form <= -11 && form >= -19) return names[-11 - form];
    return "UNKNOWN";
}

std::string velocity_name(int vtype) {
    static const char *names[] = {"Unknown", "LSR", "Heliocentric", "Observatory", "Earth"};
    return (vtype >= 0 && vtype <= 4) ? names[vtype] : "Unknown";
}

std::string shown_file(const std::string &file) {
    std::string f = rtrim(file);
    if (f.size() > 60) f = f.substr(0, 20) + "..." + f.substr(f.size() - 36);
    return f;
}

} // namespace

void qdf_print_header(const vorlan_header &h) {
    const auto &v = h.vrl;
    const int n = std::clamp(v.ndim, 0, 7);
    page p;
    p.label(1, "File : " + shown_file(h.file));
    p.put(1, 70, type_name(v.form));
    p.label(2, "Size        Reference Pixel           Value                  Increment");
    for (int i = 0; i < n; ++i)
        p.label(3 + i, fmt("(I10,3(1X,G22.15))",
                           {static_cast<long long>(v.dim[i]), v.ref(i), v.val(i), v.inc(i)}));
    const bool blank = v.blan_words != 0;
    p.label(n + 3, "Blanking value and tolerance     " +
                       fmt("(G15.8,1X,G15.8)", {blank ? v.blank[0] : 0.0f, blank ? v.blank[1] : -1.0f}));
    p.label(n + 4, "Source name");
    if (v.posi_words != 0) p.put(n + 4, 21, h.source);
    int c;
    if (v.desc_words != 0) {
        p.label(n + 5, "Map unit");
        p.put(n + 5, 21, h.unit);
        auto code_of = [&](int i) {
            std::string s = i < n ? (rtrim(h.code[i]).empty() ? "Unknown" : h.code[i]) : "";
            s.resize(12, ' ');
            return s + " ";
        };
        p.label(n + 6, "Axis type");
        p.put(n + 6, 21, code_of(0) + code_of(1) + code_of(2) + code_of(3));
        c = n + 7;
        if (n > 4) {
            p.label(n + 7, "");
            p.put(n + 7, 21, code_of(4) + code_of(5) + code_of(6));
            c = n + 8;
        }
        p.label(c, "Coordinate system                       Velocity");
        p.put(c, 21, h.system);
    } else {
        p.label(n + 5, "Map unit");
        p.put(n + 5, 21, "Unknown");
        p.label(n + 6, "Axis type");
        p.put(n + 6, 21, "Unknown      Unknown      Unknown      Unknown      ");
        c = n + 7;
        p.label(c, "Coordinate system                       Velocity");
        p.put(c, 21, "Unknown");
    }
    p.put(c, 53, velocity_name(v.vtype));
    const std::string system = rtrim(h.system);
    int end;
    p.label(c + 1, "Right Ascension                         Declination");
    if (v.posi_words != 0) {
        p.label(c + 2, "Lii                                     Bii");
        p.put(c + 1, 18, sexa(v.ra, 24));
        p.put(c + 1, 57, sexa(v.dec, 360));
        p.put(c + 2, 10, fmt("(G23.16)", {v.lii * deg}));
        p.put(c + 2, 49, fmt("(G23.16)", {v.bii * deg}));
        if (system == "EQUATORIAL") {
            p.label(c + 3, "Equinox");
            if (v.epoc == -1000.0f) p.put(c + 3, 21, "Unknown");
            else p.put(c + 3, 18, fmt("(G15.8)", {v.epoc}));
            end = c + 3;
        } else {
            end = c + 2;
        }
    } else {
        end = c + 1;
    }
    const int pl = end + 1;
    p.label(pl, "Projection type                         Angle");
    if (v.proj_words != 0) {
        p.label(pl + 1, "Axis       A0                           Axis       D0");
        p.put(pl, 21, projnam(v.ptyp).substr(0, 12));
        p.put(pl, 49, fmt("(G23.16)", {v.angle * deg}));
        p.put(pl + 1, 6, fmt("(I1)", {v.x_axis}));
        p.put(pl + 1, 46, fmt("(I1)", {v.y_axis}));
        if (system == "GALACTIC") {
            p.put(pl + 1, 18, fmt("(2X,G13.7)", {v.a0 * deg}));
            p.put(pl + 1, 57, fmt("(2X,G13.7)", {v.d0 * deg}));
        } else {
            p.put(pl + 1, 18, sexa(v.a0, 24));
            p.put(pl + 1, 57, sexa(v.d0, 360));
        }
        end = pl + 1;
    } else {
        p.put(pl, 21, "Not Defined ");
        end = pl;
    }
    const int m = end + 1;
    auto locs = [&](const std::array<std::int64_t, 7> &loc, int from, int to, bool first) {
        static const char *w1[] = {"(I8)", "(I8)", "(I6)", "(I6)"};
        static const char *w2[] = {"(I8)", "(I6)", "(I6)"};
        std::string s;
        for (int i = from; i < to; ++i)
            s += fmt(first ? w1[i] : w2[i - 4], {static_cast<long long>(loc[i])});
        return s;
    };
    if (std::abs(v.type_qdf) == qdf_kind_uvt) {
        p.label(m, "Baselines ");
        p.put(m, 18, fmt("(2F10.1)", {v.basemin, v.basemax}));
        end = m;
    } else if (v.extr_words != 0) {
        const int first_n = std::min(n, 4);
        p.label(m, "Minimum");
        p.put(m, 18, fmt("(G15.8)", {v.min}) + "  at " + locs(v.minloc, 0, first_n, true));
        if (n < 5) {
            p.label(m + 1, "Maximum");
            p.put(m + 1, 18, fmt("(G15.8)", {v.max}) + "  at " + locs(v.maxloc, 0, first_n, true));
            end = m + 1;
        } else {
            p.label(m + 1, "");
            p.put(m + 1, 44, locs(v.minloc, 4, n, false));
            p.label(m + 2, "Maximum");
            p.put(m + 2, 18, fmt("(G15.8)", {v.max}) + "  at " + locs(v.maxloc, 0, 4, true));
            p.label(m + 3, "");
            p.put(m + 3, 44, locs(v.maxloc, 4, n, false));
            end = m + 3;
        }
    } else {
        p.label(m, "Minimum");
        p.label(m + 1, "Maximum");
        end = m + 1;
    }
    const int s = end + 1;
    if (v.spec_words != 0) {
        p.label(s, "Axis   Line Name                        Rest Frequency");
        p.put(s, 6, fmt("(I1)", {v.f_axis}));
        p.put(s, 21, h.line);
        p.put(s, 56, fmt("(G23.16,1X)", {v.restfre}));
        p.label(s + 1, "Resolution in Velocity                  in Frequency");
        p.put(s + 1, 25, fmt("(G15.8)", {v.velres}));
        p.put(s + 1, 61, fmt("(G15.8,4X)", {v.freqres}));
        if (v.imagfre != 0.0) {
            p.label(s + 2, "Offset in Velocity                      Image Frequency");
            p.put(s + 2, 56, fmt("(G23.16,1X)", {v.imagfre}));
        } else {
            p.label(s + 2, "Offset in Velocity                      Doppler Velocity");
            p.put(s + 2, 61, fmt("(G15.8,4X)", {v.doppler * 299792.458f}));
        }
        p.put(s + 2, 25, fmt("(G15.8)", {v.veloff}));
        end = s + 2;
    } else {
        p.label(s, "NO Spectroscopic information");
        end = s;
    }
    const int l = end;
    if (v.reso_words != 0) {
        p.label(l + 1, "Beam ");
        p.put(l + 1, 20, fmt("(G12.3)", {static_cast<float>(v.major * 3600.0 * deg)}));
        p.put(l + 1, 40, fmt("(G12.3)", {static_cast<float>(v.minor * 3600.0 * deg)}));
        p.put(l + 1, 61, fmt("(F8.2)", {static_cast<float>(v.pa * deg)}));
    } else {
        p.label(l + 1, "NO Beam information");
    }
    if (v.nois_words != 0) {
        p.label(l + 2, "Noise ");
        p.put(l + 2, 25, fmt("(G15.8)", {v.noise}));
        p.put(l + 2, 56, fmt("(G15.8,9X)", {v.rms}));
    } else {
        p.label(l + 2, "NO Noise level");
    }
    if (v.astr_words != 0) {
        p.label(l + 3, "Proper motion");
        p.put(l + 3, 20, fmt("(F8.2)", {v.mura}));
        p.put(l + 3, 30, fmt("(F8.2)", {v.mudec}));
        p.put(l + 3, 40, "Parallax");
        p.put(l + 3, 50, fmt("(F8.2)", {v.parallax}));
    } else {
        p.label(l + 3, "NO Proper motion");
    }
    int next = l + 4;
    if (code_version_uvt_current > 21) {
        if (v.tele_words != 0) {
            if (v.nteles < 1) {
                p.label(next++, "NO Telescope in section");
            } else {
                for (int i = 0; i < v.nteles && i < static_cast<int>(v.teles.size()); ++i) {
                    std::string line;
                    qwcs_print_telescope(v.teles[i], line);
                    p.label(next++, line);
                }
            }
        } else {
            p.label(next++, "NO Telescope section");
        }
    }
    if (v.uvda_words != 0) {
        const int u = p.last + 1;
        p.label(u, "UV Data");
        p.put(u, 12, "Channels:");
        p.put(u, 21, fmt("(I7)", {v.nchan}));
        p.put(u, 28, ", Stokes:");
        p.put(u, 37, fmt("(I2)", {v.nstokes}));
        if (std::abs(v.order) == 100) {
            for (int i = 0; i < v.nstokes && i < static_cast<int>(v.stokes.size()); ++i)
                p.put(u, 40 + 3 * i, qdf_stokes_name(v.stokes[i]));
        } else {
            p.put(u, 40, qdf_stokes_name(v.order));
        }
        p.put(u, 52, "Visibilities:");
        p.put(u, 65, fmt("(I12)", {static_cast<long long>(v.nvisi)}));
    }
    for (int i = 1; i <= p.last; ++i) zunout(rtrim(p.at(i)));
    if (v.uvda_words != 0) {
        for (int i = 0; i < vorlan_ncodes; ++i) {
            if (v.column_pointer[i] == 0) continue;
            zunout("Column " + fmt("(I12)", {v.column_pointer[i]}) + " (Size " +
                   fmt("(I1)", {v.column_size[i]}) + ") contains " + uv_column_name(i + 1));
        }
    }
    if (v.nfreq != 0) {
        zunout(rtrim(fmt("*", {"Channel  Stokes  Frequency ", v.order})));
        for (int i = 0; i < v.nfreq; ++i) {
            const int st = i < static_cast<int>(v.stokes.size()) ? v.stokes[i] : 0;
            const double f = i < static_cast<int>(v.freqs.size()) ? v.freqs[i] : 0.0;
            zunout(rtrim(fmt("*", {i + 1, qdf_stokes_name(st), f})));
        }
    }
}

void qio_dump_header(const vorlan_header &h) {
    const auto &v = h.vrl;
    auto line = [](std::initializer_list<zfmt_item> items) { zunout(rtrim(fmt("*", items))); };
    auto text = [](const std::string &value, std::string_view label) {
        std::string s = value;
        s.resize(12, ' ');
        zunout(" " + s + " " + std::string(label));
    };
    auto i8s = [](const std::array<std::int64_t, 7> &a, std::string_view label) {
        std::string s;
        for (auto x : a) s += rtrim(fmt("*", {static_cast<long long>(x)}));
        zunout(s + std::string(label));
    };
    text(h.type, " IMAG%vrl%ityp");
    line({v.form, " IMAG%vrl%form"});
    line({static_cast<long long>(v.ndb), " IMAG%vrl%ndb"});
    line({v.ndim, " IMAG%vrl%ndim"});
    i8s(v.dim, " IMAG%vrl%dim");
    {
        std::vector<zfmt_item> items;
        for (const auto &row : v.convert)
            for (double x : row) items.emplace_back(x);
        items.emplace_back(" IMAG%vrl%  Convert");
        std::vector<std::string> records;
        std::string why;
        zfmt_write("*", std::span<const zfmt_item>(items), records, why);
        for (const auto &r : records) zunout(rtrim(r));
    }
    line({v.blan_words, " IMAG%vrl%blan_words"});
    line({v.blank[0], v.blank[1], " IMAG%vrl%blank"});
    line({v.extr_words, " IMAG%vrl%extr_words"});
    line({v.min, " IMAG%vrl%min"});
    line({v.max, " IMAG%vrl%max"});
    i8s(v.minloc, " IMAG%vrl%minloc");
    i8s(v.maxloc, "IMAG%vrl%maxloc");
    line({v.desc_words, " IMAG%vrl%desc_words"});
    text(h.unit, " IMAG%vrl%iuni");
    {
        auto c12 = [](std::string s) {
            s.resize(12, ' ');
            return s;
        };
        zunout(" " + c12(h.code[0]) + " " + c12(h.code[1]) + " " + c12(h.code[2]) + " " +
               c12(h.code[3]) + " " + c12(h.code[4]));
        zunout(c12(h.code[5]) + " " + c12(h.code[6]) + " " + " IMAG%vrl%icod ");
    }
    text(h.system, " IMAG%vrl%isys");
    line({v.posi_words, " IMAG%vrl%posi_words"});
    text(h.source, " IMAG%vrl%isou");
    line({v.ra, " IMAG%vrl%ra"});
    line({v.dec, " IMAG%vrl%dec"});
    line({v.lii, " IMAG%vrl%lii"});
    line({v.bii, " IMAG%vrl%bii"});
    line({v.epoc, " IMAG%vrl%epoc"});
    line({v.proj_words, " IMAG%vrl%proj_words"});
    line({v.ptyp, " IMAG%vrl%ptyp"});
    line({v.a0, " IMAG%vrl%a0"});
    line({v.d0, " IMAG%vrl%d0"});
    line({v.angle, " IMAG%vrl%angle"});
    line({v.x_axis, " IMAG%vrl%x_axis"});
    line({v.y_axis, " IMAG%vrl%y_axis"});
    line({v.spec_words, " IMAG%vrl%spec_words"});
    text(h.line, " IMAG%vrl%ilin");
    line({v.freqres, " IMAG%vrl%freqres"});
    line({v.imagfre, " IMAG%vrl%imagfre"});
    line({v.restfre, " IMAG%vrl%restfre"});
    line({v.velres, " IMAG%vrl%velres"});
    line({v.veloff, " IMAG%vrl%veloff"});
    line({v.f_axis, " IMAG%vrl%f_axis"});
    line({v.reso_words, " IMAG%vrl%reso_words"});
    line({v.major, " IMAG%vrl%major"});
    line({v.minor, " IMAG%vrl%minor"});
    line({v.pa, " IMAG%vrl%pa"});
    line({v.nois_words, " IMAG%vrl%nois_words"});
    line({v.noise, " IMAG%vrl%noise"});
    line({v.rms, " IMAG%vrl%rms"});
    line({v.astr_words, " IMAG%vrl%astr_words"});
    line({v.mura, " IMAG%vrl%mura"});
    line({v.mudec, " IMAG%vrl%mudec"});
    line({v.parallax, " IMAG%vrl%parallax"});
    line({v.uvda_words, " IMAG%vrl%uvda_words"});
    line({v.nchan, " IMAG%vrl%nchan"});
    line({v.nstokes, " IMAG%vrl%nstokes"});
    line({static_cast<long long>(v.nvisi), " IMAG%vrl%nvisi"});
    for (int i = 0; i < vorlan_ncodes; ++i)
        if (v.column_pointer[i] != 0)
            line({"Column ", v.column_pointer[i], ", Size ", v.column_size[i]});
    line({v.tele_words, " IMAG%vrl%tele_words"});
    line({v.nteles, " IMAG%vrl%nteles"});
}
