// The PostScript driver: one page of plain or encapsulated PostScript. The
// drawing is written in plot units of 1/200 cm as integer paths using the
// procedures of the prolog "zun_ps_header" (m l s NP CPF DS WS), many per
// line; images as hexadecimal samples, 96 bytes per line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "graphics/colours/lut.h"
#include "graphics/drivers/drivers.h"
#include "graphics/message.h"
#include "graphics/outputs/bitmap.h"
#include "graphics/tree/image.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "system/dates.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"

namespace {
constexpr float cm_to_pt_single = 28.346457f;
constexpr double cm_to_pt = 28.346456692913385;

struct orbu_ps_t {
    int olun = 6;
    std::FILE *file = nullptr;
    std::string bbuf;
    int counter = 0;
    float margin_xl_cm = 0, margin_xr_cm = 0, margin_yb_cm = 0, margin_yt_cm = 0;
    float margin_xl_pt = 0, margin_xr_pt = 0, margin_yb_pt = 0, margin_yt_pt = 0;
    float page_xw_pt = 0, page_yw_pt = 0;
    float plot_xmin_cm = 0, plot_xmax_cm = 0, plot_ymin_cm = 0, plot_ymax_cm = 0;
    bool ps_rotate = false;
    double scale_x_plot2pt = 0, scale_y_plot2pt = 0;
    float x_first_pt = 0, y_first_pt = 0;
    bool ps_color = true;
    std::string name;  // the file, for messages
    bool failed = false;
};
orbu_ps_t ps;

std::string fmt(const char *format, double v) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}
std::string tf(bool v) { return v ? "T" : "F"; }

void ps_write(std::string_view text) {
    if (!orbu_put_line(ps.file, text)) ps.failed = true;
}

std::int32_t plot_units(float v) { return static_cast<std::int32_t>(std::trunc(v * 200.0f)); }

void to_plot(float x, float y, std::int32_t &X, std::int32_t &Y) {
    if (ps.ps_rotate) X = plot_units(ps.plot_xmax_cm - y), Y = plot_units(x);
    else X = plot_units(x), Y = plot_units(y);
}

std::string int_field(std::int64_t v, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(v));
    return b;
}

// Scale (points per cm) of the box in the printable area, and its debug line.
double box_scale(const gt_output &o, float w, float h, std::string_view routine) {
    double scale = cm_to_pt;
    if (o.autoscale != 0 && !o.exact) {
        if (ps.page_xw_pt / ps.page_yw_pt < w / h) scale = ps.page_xw_pt / w;
        else scale = ps.page_yw_pt / h;
    }
    orbu_message(seve.d, routine, "Rotation: " + tf(ps.ps_rotate) + ", Scaling factor: " + fmt("%8.3f", scale / cm_to_pt));
    return scale;
}

void bbox_debug(std::string_view routine, const std::int64_t (&b)[4]) {
    std::string t = "BoundingBox (cm):";
    for (auto v : b) t += " " + fmt("%8.3f", static_cast<double>(v) / cm_to_pt);
    orbu_message(seve.d, routine, t);
}

void ps_prolog_ps(const gt_output &o, const orbu_directory &d) {
    const float W = d.page_x, H = d.page_y;
    ps.ps_rotate = o.autorotate != 0 && W > H;
    ps.plot_xmin_cm = ps.plot_ymin_cm = 0;
    ps.plot_xmax_cm = ps.ps_rotate ? H : W;
    ps.plot_ymax_cm = ps.ps_rotate ? W : H;
    const float w = ps.plot_xmax_cm - ps.plot_xmin_cm, h = ps.plot_ymax_cm - ps.plot_ymin_cm;
    const double scale = box_scale(o, w, h, "PS");
    ps.scale_x_plot2pt = scale;
    if (ps.ps_rotate) ps_write(h >= w ? "%%Orientation: Landscape" : "%%Orientation: Portrait");
    const bool fit = o.autoscale != 0 && !o.exact;
    ps.x_first_pt = static_cast<float>((fit ? ps.margin_xl_pt : 0.0f) - ps.plot_xmin_cm * scale);
    ps.y_first_pt = static_cast<float>((fit ? ps.margin_yb_pt : 0.0f) - ps.plot_ymin_cm * scale);
    const double lx = ps.ps_rotate ? 0.0 : ps.plot_xmin_cm, ux = ps.ps_rotate ? ps.plot_xmax_cm - ps.plot_xmin_cm : ps.plot_xmax_cm;
    const double xf = ps.x_first_pt, yf = ps.y_first_pt;
    const std::int64_t k[4] = {static_cast<std::int64_t>(xf + scale * lx), static_cast<std::int64_t>(yf + scale * ps.plot_ymin_cm),
                               static_cast<std::int64_t>(xf + scale * ux) + 1,
                               static_cast<std::int64_t>(yf + scale * ps.plot_ymax_cm) + 1};
    ps_write("%KurvoBounding: " + int_field(k[0], 10) + " " + int_field(k[1], 10) + " " + int_field(k[2], 10) + " " +
             int_field(k[3], 10));
    const std::int64_t b[4] = {static_cast<std::int64_t>(xf), static_cast<std::int64_t>(yf),
                               static_cast<std::int64_t>(xf + w * scale) + 1, static_cast<std::int64_t>(yf + h * scale) + 1};
    ps_write("%%BoundingBox: " + int_field(b[0], 10) + " " + int_field(b[1], 10) + " " + int_field(b[2], 10) + " " +
             int_field(b[3], 10));
    bbox_debug("PS", b);
}

void ps_prolog_eps(const gt_output &o, const orbu_directory &d) {
    const float W = d.page_x, H = d.page_y;
    const float x1 = d.extent.xmin, x2 = d.extent.xmax, y1 = d.extent.ymin, y2 = d.extent.ymax;
    ps.ps_rotate = o.autorotate != 0 && (x2 - x1) > (y2 - y1);
    if (!ps.ps_rotate) {
        ps.plot_xmin_cm = std::max(x1, 0.0f), ps.plot_xmax_cm = std::min(x2, W);
        ps.plot_ymin_cm = std::max(y1, 0.0f), ps.plot_ymax_cm = std::min(y2, H);
    } else {
        ps.plot_xmin_cm = std::max(y1, 0.0f), ps.plot_xmax_cm = std::min(y2, H);
        ps.plot_ymin_cm = std::max(x1, 0.0f), ps.plot_ymax_cm = std::min(x2, W);
    }
    const float w = ps.plot_xmax_cm - ps.plot_xmin_cm, h = ps.plot_ymax_cm - ps.plot_ymin_cm;
    const double scale = box_scale(o, w, h, "EPS");
    ps.scale_x_plot2pt = scale;
    if (ps.ps_rotate) ps_write(h >= w ? "%%Orientation: Landscape" : "%%Orientation: Portrait");
    const double cx = o.exact ? 0.0 : ps.margin_xl_pt + ps.page_xw_pt * 0.5;
    const double cy = o.exact ? 0.0 : ps.margin_yb_pt + ps.page_yw_pt * 0.5;
    const double lx = ps.ps_rotate ? 0.0 : ps.plot_xmin_cm, ux = ps.ps_rotate ? ps.plot_xmax_cm - ps.plot_xmin_cm : ps.plot_xmax_cm;
    const double ly = ps.plot_ymin_cm, uy = ps.plot_ymax_cm;
    const double mx = o.exact ? 0.0 : (lx + ux) / 2, my = o.exact ? 0.0 : (ly + uy) / 2;
    ps.x_first_pt = static_cast<float>(cx - mx * scale);
    ps.y_first_pt = static_cast<float>(cy - my * scale);
    if (lx * scale + ps.x_first_pt <= 0) ps.x_first_pt = static_cast<float>(1 - lx * scale);
    if (ly * scale + ps.y_first_pt <= 0) ps.y_first_pt = static_cast<float>(1 - ly * scale);
    const double xf = ps.x_first_pt, yf = ps.y_first_pt;
    const std::int64_t b[4] = {static_cast<std::int64_t>(lx * scale + xf), static_cast<std::int64_t>(ly * scale + yf),
                               static_cast<std::int64_t>(ux * scale + xf) + 1, static_cast<std::int64_t>(uy * scale + yf) + 1};
    ps_write("%%BoundingBox: " + int_field(b[0], 8) + " " + int_field(b[1], 8) + " " + int_field(b[2], 8) + " " +
             int_field(b[3], 8));
    bbox_debug("EPS", b);
    ps_write("%%KurvoPage: " + fmt("%15.3f", xf) + " " + fmt("%15.3f", yf) + " " +
             fmt("%15.3f", xf + scale * ps.plot_xmax_cm) + " " + fmt("%15.3f", yf + scale * ps.plot_ymax_cm));
}

// Copies the prolog file; false (reported) when it cannot be read.
bool ps_prolog_zunheader() {
    std::string file;
    if (!zib_query_file("zun_ps_header", "data#dir:", "", file)) {
        orbu_message(seve.e, "PS", "zun_ps_header not found");
        return false;
    }
    int unit = 0;
    if (zib_getlun(unit) != 1) return false;
    const int status = zib_open(unit, file, "OLD", true);
    if (status != 0) {
        orbu_message(seve.e, "PS", "Cannot open " + file);
        putios("E-PS,  ", status);
        zib_frelun(unit);
        return false;
    }
    std::string line;
    while (zib_read_record(unit, line) == 0) {
        if (line.size() > 256) line.resize(256);
        const auto last = line.find_last_not_of(' ');
        line.resize(last == std::string::npos ? 0 : last + 1);
        ps_write(line);
    }
    zib_close(unit);
    zib_frelun(unit);
    return true;
}

// The image writers' sample bytes, 96 per line of hexadecimal digits. The
// line buffer starts zeroed for each image, so the unused tail of a last,
// partial line is the same in every file.
struct hex_lines {
    std::uint8_t bytes[96]{};
    int n = 0;
    void put(std::uint8_t b) {
        bytes[n++] = b;
        if (n == 96) flush();
    }
    void flush() {
        static constexpr char digits[] = "0123456789ABCDEF";
        char text[193];
        for (int i = 0; i < 96; ++i) text[2 * i] = digits[bytes[i] >> 4], text[2 * i + 1] = digits[bytes[i] & 15];
        text[192] = 0;
        ps_write(std::string_view(text, 192));
        n = 0;
    }
    void finish() {
        if (n > 0) flush();
    }
};

inline int entry_of(std::uint16_t v) { return static_cast<int>(static_cast<std::int16_t>(v)) + 32768; }

void image_header(const gt_bitmap &bm, std::string_view begin, std::string_view op) {
    ps_write(begin);
    ps_write("/pix 96 string def");
    ps_write(int_field(bm.nx, 8) + " " + int_field(bm.ny, 8) + " 8 % NX, NY");
    ps_write("[ " + int_field(bm.nx, 8) + " 0 0 " + int_field(-bm.ny, 8) + " 0 " + int_field(bm.ny, 8) + " ]");
    ps_write("{currentfile pix readhexstring pop}");
    ps_write(op);
}

void image_trailer(std::string_view end) {
    ps_write("restore ");
    ps_write(end);
}

std::vector<std::uint8_t> level_table() {
    std::vector<std::uint8_t> t(65536);
    for (int v = 0; v < 65536; ++v) t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::lround(v * 255.0 / 65535.0));
    return t;
}

void ps_image_rgb(const gt_bitmap &bm, bool colour) {
    image_header(bm, "%%BeginObject: True Color Image", colour ? "false 3 colorimage" : "false 1 colorimage");
    const auto table = level_table();
    hex_lines out;
    const std::size_t n = static_cast<std::size_t>(bm.nx) * static_cast<std::size_t>(bm.ny);
    for (std::size_t i = 0; i < n; ++i) {
        const int r = entry_of(bm.planes[0][i]), g = entry_of(bm.planes[1][i]), b = entry_of(bm.planes[2][i]);
        if (colour) {
            out.put(table[static_cast<std::size_t>(r)]);
            out.put(table[static_cast<std::size_t>(g)]);
            out.put(table[static_cast<std::size_t>(b)]);
        } else {
            const long grey = std::lround(0.3 * (r + 1) + 0.59 * (g + 1) + 0.11 * (b + 1));
            out.put(table[static_cast<std::size_t>(std::clamp(grey - 1, 0L, 65535L))]);
        }
    }
    out.finish();
    image_trailer("%%EndObject: True Color Image ");
}

void ps_image_ind(const gt_bitmap &bm, const gt_lut &lut, bool colour) {
    image_header(bm, colour ? "%%BeginObject: False Color Image" : "%%BeginObject: Grey Scale Image",
                 colour ? "false 3 colorimage" : "image");
    const int size = std::max(lut.size, 1);
    auto comp = [&](const std::vector<float> &v, int i) {
        return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0f;
    };
    hex_lines out;
    const std::size_t n = static_cast<std::size_t>(bm.nx) * static_cast<std::size_t>(bm.ny);
    for (std::size_t i = 0; i < n; ++i) {
        const int e = std::min(entry_of(bm.planes[0][i]), size - 1);
        const float r = comp(lut.red, e), g = comp(lut.green, e), b = comp(lut.blue, e);
        if (colour) {
            out.put(static_cast<std::uint8_t>(std::clamp(static_cast<int>(r * 255.0f), 0, 255)));
            out.put(static_cast<std::uint8_t>(std::clamp(static_cast<int>(g * 255.0f), 0, 255)));
            out.put(static_cast<std::uint8_t>(std::clamp(static_cast<int>(b * 255.0f), 0, 255)));
        } else {
            out.put(static_cast<std::uint8_t>(std::clamp(gt_nint(255.0f * (0.3f * r + 0.59f * g + 0.11f * b)), 0, 255)));
        }
    }
    out.finish();
    image_trailer(colour ? "%%EndObject: False Color Image " : "%%EndObject: Grey Scale Image ");
}
} // namespace

void ps_image_rgb_grey(const gt_bitmap &bm) { ps_image_rgb(bm, false); }
void ps_image_rgb_color(const gt_bitmap &bm) { ps_image_rgb(bm, true); }
void ps_image_ind_grey(const gt_bitmap &bm, const gt_lut &lut) { ps_image_ind(bm, lut, false); }
void ps_image_ind_color(const gt_bitmap &bm, const gt_lut &lut) { ps_image_ind(bm, lut, true); }

void ps_image_inquire(int &levels, int &first, int &colour, int &redraw) {
    levels = 65536, first = -32768, colour = ps.ps_color ? 1 : 0, redraw = 0;
}

void ps_hard(gt_output &o) {
    if (!o.device) return;
    o.device->hardware_weight = true;
    o.device->hardware_dash = o.fast || o.dash == 1;
}

void ps_open(gt_output &o, orbu_directory *dir, bool &error) {
    const std::string flags = "Encapsulated: " + tf(o.encapsulated) + " , Autorotate: " + tf(o.autorotate != 0) +
                              (o.exact ? " , Exact: " + tf(o.exact) : " , Autoscale: " + tf(o.autoscale != 0)) + " ";
    orbu_message(seve.d, "PS", flags);
    ps.ps_color = o.colour;
    o.background = 1;
    if (o.device) {
        o.device->rxy = 1.0f;
        int l, f, c, r;
        ps_image_inquire(l, f, c, r);
        o.device->image_colours = l, o.device->first_image_colour = f;
    }
    ps.olun = o.unit;
    ps.bbuf.clear();
    ps.failed = false;
    ps.name = std::string(orbu_trim(o.file));
    if (ps.olun != 6) {
        const int status = zib_open(ps.olun, ps.name, "NEW", false);
        if (status != 0) {
            error = true;
            putios("E-PS,  ", status);
            return;
        }
    } else {
        ps.name = "standard output";
    }
    ps.file = orbu_unit_file(ps.olun);
    if (!ps.file) {
        error = true;
        return;
    }
    ps_write("%!PS-Adobe-3.0 EPSF-3.0");
    std::string version;
    zib_getlog_ch("ZUN_VERSION", version);
    if (version.substr(0, 4) == "dev ") {
        ps_write("%%Creator: ORBUVX 1.3 VORLAN dev VORLAN_GROUP 15-Dec-2010");
    } else {
        version.resize(5, ' ');
        ps_write("%%Creator: ORBUVX 1.3 VORLAN " + version.substr(0, 5) + " VORLAN_GROUP 15-Dec-2010");
    }
    ps_write("%%Title: Hardcopy ORBUVX metacode on PostScript driver");
    std::string date;
    zib_date(date);
    ps_write("%%CreationDate: " + std::string(orbu_trim(date)));
    ps_write("%%Pages: 1");
    ps_write("%%DocumentFonts: none");
    const gt_device *d = o.device;
    ps.margin_xl_cm = static_cast<float>(d ? d->px1 : 0) / 100.0f;
    ps.margin_xr_cm = static_cast<float>(d ? d->py2 : 0) / 100.0f;
    ps.margin_yb_cm = static_cast<float>(d ? d->py1 : 0) / 100.0f;
    ps.margin_yt_cm = static_cast<float>(d ? d->px2 : 0) / 100.0f;
    ps.margin_xl_pt = ps.margin_xl_cm * cm_to_pt_single, ps.margin_xr_pt = ps.margin_xr_cm * cm_to_pt_single;
    ps.margin_yb_pt = ps.margin_yb_cm * cm_to_pt_single, ps.margin_yt_pt = ps.margin_yt_cm * cm_to_pt_single;
    ps.page_xw_pt = ps.margin_xr_pt - ps.margin_xl_pt;
    ps.page_yw_pt = ps.margin_yt_pt - ps.margin_yb_pt;
    orbu_message(seve.d, "PS", "Paper limits (cm): " + fmt("%6.2f", ps.margin_xl_cm) + fmt("%6.2f", ps.margin_yb_cm) +
                                   fmt("%6.2f", ps.margin_xr_cm) + fmt("%6.2f", ps.margin_yt_cm));
    if (o.encapsulated) ps_prolog_eps(o, *dir);
    else ps_prolog_ps(o, *dir);
    for (const char *l : {"%%EndComments", "%begin(plot)", "% Will remember original state", "save",
                          "% Use a temporary dictionary", "50 dict begin"})
        ps_write(l);
    if (!ps_prolog_zunheader()) {
        error = true;
        if (ps.olun != 6) zib_close(ps.olun);
        ps.file = nullptr;
        return;
    }
    ps_write("%%EndProlog");
    ps_write("%%Page: 1 1");
    ps_write("%%BeginPageSetup");
    ps_write(" " + fmt("%9.3f", ps.x_first_pt) + " " + fmt("%9.3f", ps.y_first_pt) + " translate");
    ps.scale_x_plot2pt /= 200.0;
    ps.scale_y_plot2pt = ps.scale_x_plot2pt * (d ? d->rxy : 1.0f);
    ps_write(fmt("%15.12f", ps.scale_x_plot2pt) + " " + fmt("%15.12f", ps.scale_y_plot2pt) + " scale");
    ps_write("%%EndPageSetup");
    ps_write("gsave");
}

void ps_out(char op) {
    if (op != ' ' && ps.counter > 0) {
        ps.counter = 0;
        ps.bbuf += ' ';
        ps.bbuf += op;
        ps.bbuf += ' ';
    }
    if (!ps.bbuf.empty()) {
        ps_write(ps.bbuf);
        ps.bbuf.clear();
    }
}

void ps_moveto(float x, float y) {
    if (std::isnan(x) || std::isnan(y) || !ps.file) return;
    std::int32_t X, Y;
    to_plot(x, y, X, Y);
    ps.counter = 0;
    if (ps.bbuf.size() > 63) ps_out(' ');
    ps.bbuf += std::to_string(X) + " " + std::to_string(Y) + " m ";
}

void ps_lineto(float x, float y) {
    if (std::isnan(x) || std::isnan(y) || !ps.file) return;
    std::int32_t X, Y;
    to_plot(x, y, X, Y);
    ++ps.counter;
    if (ps.bbuf.size() > 65) ps_out(' ');
    ps.bbuf += std::to_string(X) + " " + std::to_string(Y) + " l ";
}

void ps_points(int n, const float *x, const float *y) {
    for (int i = 0; i < n; ++i) {
        ps_moveto(x[i], y[i]);
        ps_lineto(x[i], y[i]);
    }
}

void ps_fill(int n, const float *x, const float *y) {
    if (!ps.file || n < 1) return;
    ps_out('s');
    ps_write("NP ");
    ps_moveto(x[0], y[0]);
    for (int i = 1; i < n; ++i) ps_lineto(x[i], y[i]);
    ps_out(' ');
    ps.counter = 0;
    ps_write("CPF ");
}

void ps_pen_rgb(int r, int g, int b) {
    if (!ps.file) return;
    ps_write(fmt("%5.3f", r / 255.0) + " " + fmt("%5.3f", g / 255.0) + " " + fmt("%5.3f", b / 255.0) + " setrgbcolor");
}

void ps_dash(bool dashed, const std::array<float, 4> &pattern) {
    if (!ps.file) return;
    ps_out('s');
    if (!dashed) return ps_write("[] DS ");
    std::string t = "[ ";
    for (float p : pattern) t += fmt("%7.2f", static_cast<double>(p * 200.0f));
    ps_write(t + " ] DS ");
}

void ps_weigh(float w) {
    if (!ps.file) return;
    ps_out('s');
    ps_write(fmt("%5.2f", static_cast<double>(w * 200.0f)) + " WS");
}

void ps_trace(std::string_view text) {
    if (!ps.file) return;
    ps_out(' ');
    const auto last = text.find_last_not_of(' ');
    ps_write("% " + std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1)));
}

void ps_close(bool &error) {
    if (!ps.file) return;
    ps_out(' ');
    for (const char *l : {"stroke grestore", "%end(plot)", "showpage", "%%Trailer", "% End of temporary dictionary",
                          "end", "% restore original state", "restore", "%%EOF"})
        ps_write(l);
    if (std::fflush(ps.file) != 0 || std::ferror(ps.file)) ps.failed = true;
    if (ps.olun != 6) zib_close(ps.olun);
    ps.file = nullptr;
    if (ps.failed) {
        orbu_message(seve.e, "PS", "Write error on " + ps.name);
        error = true;
    }
}

namespace {
void ps_box(const std::array<float, 4> &box) {
    const std::int32_t w = gt_nint((box[1] - box[0]) * 200.0f), h = gt_nint((box[3] - box[2]) * 200.0f);
    ps_write("save ");
    if (!ps.ps_rotate) {
        ps_write(int_field(plot_units(box[0]), 8) + " " + int_field(plot_units(box[2]), 8) + " translate");
    } else {
        ps_write(int_field(plot_units(ps.plot_xmax_cm - box[2]), 8) + " " + int_field(plot_units(box[0]), 8) + " translate");
        ps_write(" 90 rotate ");
    }
    ps_write(int_field(w, 8) + " " + int_field(h, 8) + " scale");
}
} // namespace

void gti_psmap(const gt_image &im, gt_output &o, gt_bitmap &bm, const gt_lut &lut) {
    int levels = o.device ? o.device->image_colours - 1 : 65535;
    int first = o.device ? o.device->first_image_colour : -32768;
    if (levels < 3) levels = 127, first = 0;
    compute_bitmap(im, bm, levels, first);
    if (im.is_rgb) ps.ps_color ? ps_image_rgb_color(bm) : ps_image_rgb_grey(bm);
    else ps.ps_color ? ps_image_ind_color(bm, lut) : ps_image_ind_grey(bm, lut);
}

void gti_psimage(gt_output &o, const gt_image &im) {
    if (!ps.file) return;
    const auto &p = im.planes[0];
    const gt_image_clip c = clip_image(o, p.nx, p.ny, im.conversion, im.position, im.limits, false, 2.0f);
    if (!c.visible) return;
    const int nx = c.window[0], ny = c.window[1];
    orbu_message(seve.d, "PSIMAGE",
                 "Image size is " + std::to_string(nx) + "x" + std::to_string(ny) + ", corner at position (" +
                     std::to_string(c.window[2]) + "," + std::to_string(c.window[3]) + ") \"pseudo-pixel\" in the PS");
    orbu_message(seve.d, "PSIMAGE", "Ximag(Xps) = " + fmt("%.7f", c.transform[1]) + " + " + fmt("%.7f", c.transform[0]) + "*Xps");
    orbu_message(seve.d, "PSIMAGE", "Yimag(Xps) = " + fmt("%.7f", c.transform[3]) + " + " + fmt("%.7f", c.transform[2]) + "*Yps");
    const gt_lut &lut = im.lut ? *im.lut : orbu_plot.gbl_colormap;
    // The bitmap comes first: a failure leaves no unbalanced "save " behind.
    gt_bitmap bm;
    bm.nx = nx, bm.ny = ny, bm.x0 = c.window[2], bm.y0 = c.window[3];
    bm.ax = c.transform[0], bm.bx = c.transform[1], bm.ay = c.transform[2], bm.by = c.transform[3];
    bm.image = &im;
    const std::size_t n = static_cast<std::size_t>(std::max(nx, 1)) * static_cast<std::size_t>(std::max(ny, 1));
    bool ok = true;
    for (int k = 0; k < (im.is_rgb ? 3 : 1); ++k) {
        bm.planes[static_cast<std::size_t>(k)] = new (std::nothrow) std::uint16_t[n];
        if (!bm.planes[static_cast<std::size_t>(k)]) ok = false;
    }
    if (ok) {
        ps_out('s');
        ps_box(c.clip);
        gti_psmap(im, o, bm, lut);
    } else {
        orbu_message(seve.e, "PSIMAGE", "Memory allocation failure");
    }
    for (auto *&plane : bm.planes) delete[] plane, plane = nullptr;
}
