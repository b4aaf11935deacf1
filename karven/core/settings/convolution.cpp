// Settings of the gridding kernel (CONVOLUTION) and the parameter lists of
// the separable kernels.
#include "karven/core/settings/convolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/core/arguments.h"
#include "karven/core/message.h"
#include "karven/core/report.h"
#include "system/format.h"

namespace {

// Options of the CONVOLUTION command, in the order of its vocabulary.
enum option { parameters = 1, periods = 2, pixels = 3, type = 4, weighting = 5, width = 6 };

bool present(int opt) { return zib_present(opt, 0); }

bool fail(std::string_view message, int code, int &error) {
    if (!message.empty()) mimessage3(message);
    error = code;
    return false;
}

bool read_int(const std::string &line, int opt, int arg, std::int32_t &v, int &error) {
    bool e = false;
    zib_i4(line, opt, arg, v, true, e);
    if (e) error = 1;
    return !e;
}

bool read_real(const std::string &line, int opt, int arg, double &v, int &error) {
    bool e = false;
    zib_r8(line, opt, arg, v, true, e);
    if (e) error = 1;
    return !e;
}

std::string weighting_line(std::string_view label, const karven_wf_t &wf, std::size_t k) {
    return zfmt_string("(A,I2,3(A,1PE13.6))", {std::string(label), wf.nrwf[k], " with x0",
                                               static_cast<double>(static_cast<float>(wf.x0wf[k])), " a",
                                               static_cast<double>(static_cast<float>(wf.awf[k])), " b",
                                               static_cast<double>(static_cast<float>(wf.bwf[k]))});
}

void width_line(double wx, double wy) { karven_free_message({"      width", wx, " x", wy, " arc sec"}); }

void report_current(const karven_cfpar_t &cf, const karven_wf_t &wf) {
    karven_report_line("(A,I2,A,I2,A,I2,A,I4,A)", {"setCV: CONVOLUTION of type", cf.nrcv, " using function #", cf.nrcf,
                                                   " with", cf.nper, " *", cf.npixper, " pixels"});
    width_line(cf.wcfxu, cf.wcfyu);
    if (cf.nrcv == 1) {
        mimessage3("       and with weighting functions:");
        mimessage3(weighting_line("       first:  #", wf, 0));
        mimessage3(weighting_line("       second: #", wf, 1));
    } else {
        const auto &p = cf.cfxpar;
        switch (cf.nrcf) {
        case 1:
            mimessage3("      convolving FUNKTION:");
            karven_free_message({"      BOX, par.", p[0]});
            break;
        case 2: karven_free_message({"      EXPONENTIAL, par.", p[0], p[1], p[2]}); break;
        case 3: karven_free_message({"      SIN(X)/(X), par.", p[0], p[1]}); break;
        case 4: karven_free_message({"      EXP*SINC, par.", p[0], p[1], p[2], p[3]}); break;
        case 5: karven_free_message({"      SPHEROIDAL, par.", p[0], p[1]}); break;
        case 6: karven_free_message({"      mcSinc, par.", p[0], p[1], p[2], p[3], p[4], p[5]}); break;
        default: break;
        }
    }
    mimessage3("       active");
}

constexpr std::string_view names[] = {"BOX", "EXPONENTIAL", "SIN(X)/(X)", "EXP*SINC", "SPHEROIDAL", "mcSinc"};
constexpr int counts[] = {1, 3, 2, 4, 2, 6};
constexpr double defaults[6][6] = {{0.5}, {3, 1, 2}, {3, 1.14}, {3, 1.55, 1.8, 2}, {3, 1}, {6, 1.5, 2, 0.425, 2, 0.003}};

void fill_defaults(int nrcf, std::span<double, 6> par) {
    const auto f = static_cast<std::size_t>(nrcf - 1);
    for (int i = 0; i < counts[f]; ++i)
        if (par[static_cast<std::size_t>(i)] <= 0.0) par[static_cast<std::size_t>(i)] = defaults[f][i];
}

std::string values(int nrcf, std::span<const double, 6> par) {
    std::string s;
    const std::string_view format = nrcf == 6 ? "(F7.3)" : "(F8.4)";
    for (int i = 0; i < counts[static_cast<std::size_t>(nrcf - 1)]; ++i)
        s += zfmt_string(format, {par[static_cast<std::size_t>(i)]});
    return s;
}

int checked(int nrcf) { return nrcf >= 1 && nrcf <= 6 ? nrcf : 6; }

} // namespace

void misetcv(karven_cfpar_t &cf, karven_wf_t &wf, bool &changed, bool &width_given, const std::string &line,
             int &error) {
    if (zib_narg(0) < 1 && zib_nopt() < 1) {
        report_current(cf, wf);
        return;
    }
    std::int32_t function = 0;
    {
        bool e = false;
        zib_i4(line, 0, 1, function, true, e);
        if (e) {
            fail("setCV: Convolution FUNCTION # not defined", 1, error);
            return;
        }
    }
    if (function < 1 || function > 6) {
        karven_free_message({"setCV: Convolution FUNCTION #", function, " is not defined yet"});
        error = 1;
        return;
    }
    if (error != 0) return;

    std::int32_t kind = cf.nrcv;
    std::int32_t nper = std::max(cf.nper, 4);
    double wx = cf.wcfxu, wy = cf.wcfyu;
    auto type1_pixels = [&] {
        wf.nrwf = {1, 0};
        return cf.npixper >= 50 ? cf.npixper : 500;
    };
    std::int32_t npix = kind == 1 ? type1_pixels() : 500;

    if (present(type)) {
        if (zib_narg(type) < 1) return (void)fail("setCV: Convolution TYPE # not defined", 1, error);
        bool e = false;
        zib_i4(line, type, 1, kind, true, e);
        if (e) return (void)fail("setCV: Convolution TYPE # not defined", 1, error);
        if (kind != 1 && kind != 2) {
            karven_free_message({"setCV: Convolution TYPE #", kind, " is not defined yet"});
            error = 1;
            return;
        }
        npix = kind == 1 ? type1_pixels() : 500;
    }
    if (present(weighting)) {
        if (zib_narg(weighting) < 1) return (void)fail("setCV: WEIGHTING functions not defined", 1, error);
        std::int32_t w1 = 0, w2 = 0;
        if (!read_int(line, weighting, 1, w1, error) || !read_int(line, weighting, 2, w2, error)) return;
        wf.nrwf = {w1, w2};
    }
    if (present(parameters)) {
        const int n = zib_narg(parameters);
        if (n < 1) return (void)fail("setCV: PARAMETERS of the convolution function not defined", 1, error);
        // The lists have room for two groups of three (type 1) or six values (type 2).
        if (n > 6) {
            karven_free_message({"setCV: At most 6 PARAMETERS possible, not", n});
            error = 1;
            return;
        }
        const int groups = (n + 2) / 3;
        for (int g = 0; g < groups; ++g) {
            double v[3] = {};
            for (int i = 0; i < 3; ++i)
                if (!read_real(line, parameters, 3 * g + i + 1, v[i], error)) return;
            if (kind == 1) {
                const auto k = static_cast<std::size_t>(g);
                wf.x0wf[k] = v[0];
                wf.awf[k] = v[1];
                wf.bwf[k] = v[2];
            } else {
                for (int i = 0; i < 3; ++i) cf.cfxpar[static_cast<std::size_t>(3 * g + i)] = v[i];
            }
        }
    }
    if (present(periods)) {
        if (zib_narg(periods) < 1)
            return (void)fail("setCV: Number of PEDIODS of the convolution function not defined", 1, error);
        if (!read_int(line, periods, 1, nper, error)) return;
        if (nper < 4) return (void)fail("setCV: Minimum 4 periods", 3, error);
    }
    if (present(pixels)) {
        if (zib_narg(pixels) < 1)
            return (void)fail("setCV: Number of PIXELS per PERIOD for the convolution function not defined", 1, error);
        if (!read_int(line, pixels, 1, npix, error)) return;
        if (npix < 50) return (void)fail("setCV: Minimum 50 pixels per period", 4, error);
    }
    if (present(width)) {
        if (zib_narg(width) < 1) return (void)fail("setCV: The WIDTH of the convolution function not defined", 1, error);
        if (!read_real(line, width, 1, wx, error)) return;
        if (wx <= 0.0) return (void)fail("setCV: WIDTH of the convolution function < 0 ?!", 5, error);
        wy = wx;
        if (zib_narg(width) >= 2) {
            if (!read_real(line, width, 2, wy, error)) return;
            if (wy <= 0.0) return (void)fail("setCV: WIDTH of the convolution function < 0 ?!", 6, error);
        }
        width_given = true;
    }
    cf.nrcv = kind;
    cf.nrcf = function;
    cf.nper = nper;
    cf.npixper = npix;
    cf.dnper = nper;
    cf.dnpixper = npix;
    cf.wcfxu = wx;
    cf.wcfyu = wy;
    changed = true;

    if (kind == 1) {
        karven_report_line("(A,I2,A,I2,A,I4,A)", {"setCV: CONVOLUTION of type 1 using FUNCTION #", function, " with",
                                                 nper, " *", npix, " pixels"});
        width_line(wx, wy);
        mimessage3("      and with weighting functions:");
        mimessage3(weighting_line("       first:  #", wf, 0));
        mimessage3(weighting_line("       second: #", wf, 1));
        mimessage3("       chosen");
    } else if (function == 3 || function == 4 || function == 6) {
        karven_report_line("(A,I2,A,I2,A,I4,A)", {"setCV: CONVOLUTION of type 2 using FUNCTION #", function, " with",
                                                 nper, " *", npix, " pixels"});
        width_line(wx, wy);
    } else {
        karven_report_line("(A,I2,A,I4,A)",
                           {"setCV: CONVOLUTION of type 2 using FUNCTION #", function, " with", npix, " pixels"});
        width_line(wx, wy);
    }
}

void misetcv2cfp1df(std::int32_t &nrcf, std::span<double, 6> par) {
    nrcf = checked(nrcf);
    fill_defaults(nrcf, par);
    const auto &name = names[static_cast<std::size_t>(nrcf - 1)];
    const std::string head = nrcf == 6 ? "cv2CFpDf: Convolution mcSinc, par." : "cv2CFpDf: Convolution  " + std::string(name) + ", par.";
    mimessage3(head + values(nrcf, par));
}

void misetcv2cfpdf(std::int32_t &nrcfx, std::int32_t &nrcfy, std::span<double, 6> xpar, std::span<double, 6> ypar) {
    nrcfx = checked(nrcfx);
    nrcfy = checked(nrcfy);
    fill_defaults(nrcfx, xpar);
    fill_defaults(nrcfy, ypar);
    auto head = [](std::string_view prefix, char axis, int f) {
        if (f == 6) return std::string(prefix) + "Conv. in " + axis + " mcSinc, par.";
        std::string name(names[static_cast<std::size_t>(f - 1)]);
        if (f == 3 && axis == 'Y') name = "SIN(Y)/(Y)";
        return std::string(prefix) + "Convolution in " + axis + " " + name + ", par.";
    };
    mimessage3(head("cv2CfPdf: ", 'X', nrcfx) + values(nrcfx, xpar));
    mimessage3(head("          ", 'Y', nrcfy) + values(nrcfy, ypar));
}

namespace {
// One axis's list; the caller's width takes 0.5 |d| for BOX.
void axis_list(int nper, int nrcf, double &w, double s, double &range, double d, std::span<double, 6> par) {
    const double ad = std::fabs(d);
    switch (nrcf) {
    case 1:
        w = 0.5 * ad;
        range = w;
        par[0] = 0.5;
        break;
    case 2:
        range = 4.0 * w;
        par[0] = range / ad;
        par[1] = w / (1.6651092223153954 * ad);
        par[2] = 2.0;
        break;
    case 3:
        range = nper * w;
        par[0] = range / ad;
        par[1] = w / ad;
        break;
    case 4:
        range = nper * w;
        par[0] = range / ad;
        par[1] = w / ad;
        par[2] = s;
        par[3] = 0.0;
        break;
    case 5:
        range = 4.0 * w;
        par[0] = range / ad;
        par[1] = s;
        break;
    default:
        range = nper * w;
        par[0] = range / ad;
        par[1] = w / ad;
        par[2] = par[3] = par[4] = par[5] = 0.0;
        break;
    }
}
} // namespace

void misetcv2cfp1(int nper, std::int32_t &nrcf, double &w, double s, double &range, double d,
                  std::span<double, 6> par) {
    nrcf = checked(nrcf);
    axis_list(nper, nrcf, w, s, range, d, par);
    misetcv2cfp1df(nrcf, par);
}

void misetcv2cfp(int nper, std::int32_t &nrcfx, std::int32_t &nrcfy, double &wx, double &wy, double &rangex,
                 double &rangey, double dx, double dy, std::span<double, 6> xpar, std::span<double, 6> ypar) {
    nrcfx = checked(nrcfx);
    nrcfy = checked(nrcfy);
    const double wx_in = wx, wy_in = wy;
    axis_list(nper, nrcfx, wx, wy_in, rangex, dx, xpar);
    if (nrcfy == 4 || nrcfy == 5) {
        // For these two the width pair means width and shape.
        double w = wx_in;
        axis_list(nper, nrcfy, w, wy_in, rangey, dy, ypar);
    } else {
        axis_list(nper, nrcfy, wy, wy_in, rangey, dy, ypar);
    }
    misetcv2cfpdf(nrcfx, nrcfy, xpar, ypar);
}
