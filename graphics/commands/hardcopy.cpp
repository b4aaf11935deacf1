// HARDCOPY: a directory of the display tree written to a PostScript,
// encapsulated PostScript, PDF, encapsulated PDF, SVG or PNG file, and
// printed on request.
//
// External programs (the PostScript-to-PDF converters, the print command)
// are started with an argument vector, never through a shell: file and
// printer names reach them as arguments only.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/colours/colour.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/coordinates.h"
#include "graphics/outputs/device.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/util.h"
#include "interpreter/core/arguments.h"
#include "system/keyword.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/os.h"
#include "system/sysio.h"

namespace {
constexpr int opt_print = 1, opt_device = 2, opt_overwrite = 3, opt_directory = 4, opt_geometry = 5,
              opt_exact = 6, opt_fitpage = 7;
constexpr std::string_view R = "HARDCOPY";
constexpr std::int32_t yes = -1;  // a true integer flag

const std::array<std::string_view, 6> hardcopy_types = {"PS", "EPS", "PDF", "EPDF", "SVG", "PNG"};

std::string extension_of(std::string_view type) {
    if (type == "PS") return ".ps";
    if (type == "EPS") return ".eps";
    if (type == "SVG") return ".svg";
    if (type == "PNG") return ".png";
    return ".pdf";
}

// The first keyword of the list that the word abbreviates, empty when none.
std::string_view abbreviates(std::string_view word, std::initializer_list<std::string_view> keys) {
    if (word.empty()) return {};
    for (std::string_view k : keys)
        if (k.substr(0, word.size()) == word) return k;
    return {};
}

void not_recognized(std::string_view kind, std::string_view word, bool &error) {
    orbu_message(seve.e, R, std::string(kind) + " attribute '" + std::string(word) + "' not recognized");
    error = true;
}

std::string join(const std::vector<std::string> &words) {
    std::string s;
    for (const auto &w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

bool safe_printer(std::string_view p) {
    for (char c : p)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.' || c == '@' || c == ':' || c == '-'))
            return false;
    return !p.empty();
}
} // namespace

// ---------------------------------------------------------------- keywords

void gt_hardcopy_ps(std::string_view keyword, gt_output &o, bool &error) {
    const std::string w = orbu_upper(orbu_trim(keyword));
    if (w.empty()) return;
    const std::string_view k = abbreviates(w, {"COLOR", "GREY", "FAST"});
    if (k == "COLOR") o.colour = true;
    else if (k == "GREY") o.colour = false;
    else if (k == "FAST") o.fast = true;
    else not_recognized("PS", w, error);
}

void gt_hardcopy_png(std::string_view keyword, gt_output &o, bool &error) {
    const std::string w = orbu_upper(orbu_trim(keyword));
    if (w.empty()) return;
    const std::string_view k = abbreviates(w, {"WHITE", "BLACK", "COLOR", "GREY", "TRANSPARENT", "CROPPED", "NOBLANK"});
    if (k == "WHITE") o.background = 1;
    else if (k == "BLACK") o.background = 0;
    else if (k == "COLOR") o.colour = true;
    else if (k == "GREY") o.colour = false;
    else if (k == "TRANSPARENT") o.transparent = true;
    else if (k == "CROPPED") o.cropped = true;
    else if (k == "NOBLANK") o.noblank = true;
    else not_recognized("PNG", w, error);
}

void gt_hardcopy_svg(std::string_view keyword, gt_output &o, bool &error) {
    const std::string w = orbu_upper(orbu_trim(keyword));
    if (w.empty()) return;
    if (abbreviates(w, {"CROPPED"}) == "CROPPED") o.cropped = true;
    else not_recognized("SVG", w, error);
}

void zib_getlog_hardcopy(std::string &type, std::string &option) {
    std::string value;
    type.clear();
    option.clear();
    if (zib_getlog_ch("ZUN_HARDCOPY", value) != 0) return;
    value = orbu_upper(orbu_trim(value.substr(0, std::min<std::size_t>(value.size(), 24))));
    const auto blank = value.find(' ');
    type = value.substr(0, blank);
    if (blank != std::string::npos) option = std::string(orbu_trim(value.substr(blank + 1)));
}

// ---------------------------------------------------------------- opening and drawing

void ghclos(gt_output &o) {
    const gt_driver *d = gt_driver_of(gt_protocol_of(o));
    bool e = false;
    if (d && d->close) d->close(o, e);
}

void gt_hardcopy_crop(gt_output &o, const orbu_directory *d, bool & /*error*/) {
    const orbu_box &x = d->extent;
    o.gx1 = x.xmin, o.gx2 = x.xmax, o.gy1 = x.ymin, o.gy2 = x.ymax;
    const float a = (x.ymax - x.ymin) / (x.xmax - x.xmin);
    const int w = std::abs(o.px2 - o.px1) + 1, h = std::abs(o.py2 - o.py1) + 1;
    if (a > static_cast<float>(h) / static_cast<float>(w)) {
        const int extra = static_cast<int>(std::floor(static_cast<float>(h) / a));
        if (o.px1 < o.px2) o.px2 = o.px1 + extra;
        else o.px1 = o.px2 + extra;
    } else {
        const int extra = static_cast<int>(std::floor(a * static_cast<float>(w)));
        if (o.py1 < o.py2) o.py2 = o.py1 + extra;
        else o.py1 = o.py2 + extra;
    }
}

namespace {
// The raster size from a logical name, -1 by -1 when it gives none.
void geometry_from_logical(std::string_view logical, int &width, int &height, bool &error) {
    width = height = -1;
    std::string xt, yt;
    zib_getlog_coordinates(logical, xt, yt, error);
    if (error || xt.empty()) return;
    gt_coordinates size{0, 'p', 0, 'p'};
    decode_coordinates(size, xt, yt, error);
    if (!error) compute_coordinates_geometry(size, width, height, error);
}

// Makes the intermediate PostScript file of a PDF hardcopy, exclusively.
bool make_scratch_ps(std::string &name) {
    std::string dir = "zun_scratch:";
    zib_resolve_log(dir);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string tmpl = dir + "tmpXXXXXX.ps";
    std::vector<char> buffer(tmpl.begin(), tmpl.end());
    buffer.push_back('\0');
    const int fd = mkstemps(buffer.data(), 3);
    if (fd < 0) {
        orbu_message(seve.e, R, "Cannot create a scratch file in " + dir);
        return false;
    }
    close(fd);
    name = buffer.data();
    return true;
}
} // namespace

void ghopen(gt_output &o, std::string_view type, orbu_directory *dir, bool overwrite, bool &error) {
    if (!orbu_graphic.awake) {
        orbu_message(seve.f, R, "Graphic library not initialized");
        error = true;
        return;
    }
    if (orbu_graphic.error_condition) {
        orbu_message(seve.e, R, "Library is in error condition");
        error = true;
        return;
    }
    bool have_unit = false;
    if (o.to_file) {
        if (zib_getlun(o.unit) != 1) {
            error = true;
            return;
        }
        have_unit = true;
    } else {
        o.unit = 6;
    }
    struct finish {
        gt_output &o;
        bool unit;
        ~finish() {
            gtz_close(o);
            if (unit) zib_frelun(o.unit);
            gt_output_reset(o);
        }
    } done{o, have_unit};

    static gt_device device;
    gtx_setup(type, device, error);
    if (error) return;
    const std::string full(gt_device_list[static_cast<std::size_t>(device.index)]);
    if (device.protocol != gt_protocol_postscript && device.protocol != gt_protocol_svg &&
        device.protocol != gt_protocol_png) {
        orbu_message(seve.e, R, "Unsupported hardcopy device");
        error = true;
        return;
    }
    device.cursor = false;
    o.device = &device;
    const bool pdf = full == "PDF" || full == "EPDF";
    if (pdf && !o.to_file) {
        orbu_message(seve.e, R, "PDF hardcopies are written to files only");
        error = true;
        return;
    }
    std::string final_name;
    if (o.to_file) {
        std::string name = o.file;
        zib_getlog_inplace(name);
        const std::string expected = extension_of(full);
        std::string file;
        zib_parse_file(name, "", expected, file);
        const auto slash = file.rfind('/');
        const auto dot = file.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            const std::string ext = file.substr(dot);
            if (ext != expected)
                orbu_message(seve.w, R, "File extension '" + ext + "' does not match its type " + full);
        }
        if (zun_inquire(file) == 0) {
            if (!overwrite) {
                orbu_message(seve.e, R, "File " + file + " already exists");
                error = true;
                return;
            }
            zun_filrm(file);
        }
        o.file = file;
        final_name = file;
    }
    o.gx1 = 0, o.gx2 = dir->page_x, o.gy1 = 0, o.gy2 = dir->page_y;
    gtz_open(o, error);
    if (error) return;
    bool e = false;
    orbu_limits(dir, e);
    if (e) {
        orbu_message(seve.e, R, "Updating current directory limits");
        error = true;
        return;
    }
    const gt_driver *driver = gt_driver_of(device.protocol);
    std::string scratch;
    if (device.protocol == gt_protocol_postscript) {
        o.encapsulated = full == "EPS" || full == "EPDF";
        o.px1 = 0;
        o.px2 = gt_nint(dir->page_x / 2.54f * 72.0f);
        o.py1 = gt_nint(dir->page_y / 2.54f * 72.0f);
        o.py2 = 0;
        if (pdf) {
            if (!make_scratch_ps(scratch)) {
                error = true;
                return;
            }
            o.file = scratch;
        }
    } else if (device.protocol == gt_protocol_svg) {
        if (o.px2 < 1 || o.py1 < 1) {
            int w = -1, h = -1;
            geometry_from_logical("SVG_GEOMETRY", w, h, e);
            if (e || w < 2 || h < 2) o.px1 = device.px1, o.px2 = device.px2, o.py1 = device.py1, o.py2 = device.py2;
            else o.px1 = 0, o.px2 = w - 1, o.py1 = h - 1, o.py2 = 0;
        }
    } else {
        if (o.px2 < 1 || o.py2 < 1) {
            int w = -1, h = -1;
            geometry_from_logical("PNG_GEOMETRY", w, h, e);
            if (e || w < 1 || h < 1) o.px1 = device.px1, o.px2 = device.px2, o.py1 = device.py1, o.py2 = device.py2;
            else o.px1 = 1, o.px2 = w, o.py1 = 1, o.py2 = h;
        }
    }
    static const std::array<std::string_view, 3> open_names = {"PS_OPEN", "SVG_OPEN", "PNG_OPEN"};
    static const std::array<std::string_view, 3> open_errors = {"Postscript open error", "SVG open error",
                                                                "PNG open error"};
    const std::size_t k = device.protocol == gt_protocol_postscript ? 0 : device.protocol == gt_protocol_svg ? 1 : 2;
    if (driver && driver->open) {
        driver->open(o, dir, e);
    } else {
        orbu_message(seve.e, open_names[k], "not available in this build");
        e = true;
    }
    if (e) {
        orbu_message(seve.e, R, open_errors[k]);
        if (!scratch.empty()) zun_filrm(scratch);
        error = true;
        return;
    }
    gtview_rewind(o, dir);
    ghclos(o);
    if (!pdf) return;
    const bool encapsulated = full == "EPDF";
    const std::string program = encapsulated ? "epstopdf" : "ps2pdf";
    std::string path;
    if (!zun_which(program, "$PATH", path)) {
        orbu_message(seve.e, R, program + " not found in your $PATH");
        error = true;
        return;
    }
    const std::vector<std::string> args = encapsulated
                                              ? std::vector<std::string>{path, scratch, "--outfile=" + final_name}
                                              : std::vector<std::string>{path, scratch, final_name};
    if (zun_spawn(args) != 0) {
        qsys_message(seve.e, R, "Error converting " + scratch + " to PDF");
        qsys_message(seve.e, R, "Command was: " + join(args));
        error = true;
        return;
    }
    zun_filrm(scratch);
    o.file = final_name;
}

void gt_hardcopy(gt_output &o, std::string_view type, orbu_directory *dir, bool named, bool overwrite, bool print,
                 std::string_view printer_given, bool &error) {
    if (gterrtst()) {
        error = true;
        return;
    }
    ghopen(o, type, dir, overwrite, error);
    if (gterrtst()) error = true;
    if (error) return;
    const std::string file = o.file;
    if (o.to_file) orbu_message(seve.i, R, file + " created");
    if (!print) return;
    std::string printer(orbu_trim(printer_given));
    if (printer.empty()) {
        std::string value;
        if (zib_getlog_ch("ZUN_PRINTER", value) == 0) printer = orbu_lower(orbu_trim(value));
    }
    bool keep = named;
    if (printer.empty()) {
        orbu_message(seve.e, R, "ZUN_PRINTER is not defined");
        error = true;
    } else if (!safe_printer(printer)) {
        orbu_message(seve.e, R, "Invalid printer name " + printer);
        error = true;
    } else {
        std::string command;
        zib_getlog_ch("ZUN_LPR", command);
        if (command.size() > 2048) command.resize(2048);
        std::vector<std::string> args;
        std::istringstream words(command);
        for (std::string w; words >> w;) args.push_back(w);
        if (args.empty()) {
            orbu_message(seve.e, R, "ZUN_LPR is not defined");
            error = true;
        } else {
            args.back() += printer;
            args.push_back(file);
            orbu_message(seve.i, R, "Printing " + file + " on " + printer);
            if (zun_spawn(args) != 0) {
                qsys_message(seve.e, R, "Error printing " + file);
                error = true;
                return;
            }
        }
    }
    if (!keep) {
        orbu_message(seve.i, R, "Removing " + file);
        zun_filrm(file);
    }
}

// ---------------------------------------------------------------- command

void gtl_hardcopy(const std::string &line, bool &error) {
    gt_output o;
    gt_output_reset(o);
    o.background = 1;
    o.colour = true;
    std::string printer;
    int length = 0;
    const bool print = zib_present(opt_print, 0);
    if (print && zib_present(opt_print, 1)) {
        zib_ch(line, opt_print, 1, printer, length, false, error);
        if (error) return;
        printer.resize(static_cast<std::size_t>(std::max(length, 0)));
    }
    bool named = false;
    std::string file;
    if (zib_present(0, 1)) {
        zib_ch(line, 0, 1, file, 512, length, true, error);
        if (error) return;
        file.resize(static_cast<std::size_t>(std::max(length, 0)));
        named = true;
        o.to_file = true;
    } else if (!print && orbu_graphic.to_stdout) {
        o.to_file = false;
    } else {
        file = "kurvoplot";
        named = !print;
        o.to_file = true;
    }
    o.file = file;
    std::string type, option;
    if (zib_present(opt_device, 0)) {
        zib_ke(line, opt_device, 1, type, length, true, error);
        if (error) return;
        type.resize(static_cast<std::size_t>(std::max(length, 0)));
    } else {
        zib_getlog_hardcopy(type, option);
        if (type.empty()) type = "PS";
    }
    std::string full;
    int index = 0;
    bool e = false;
    zib_ambigs_sub("", type, full, index, std::span<const std::string_view>(hardcopy_types), e);
    if (e) {
        error = true;
        return;
    }
    void (*keyword)(std::string_view, gt_output &, bool &) = nullptr;
    if (index != 0) {
        if (full == "PS" || full == "PDF") {
            o.autorotate = o.autoscale = yes;
            keyword = gt_hardcopy_ps;
        } else if (full == "EPS" || full == "EPDF") {
            o.autorotate = o.autoscale = 0;
            o.encapsulated = true;
            keyword = gt_hardcopy_ps;
        } else if (full == "PNG") {
            o.autorotate = o.autoscale = 0;
            o.background = 1, o.transparent = false, o.cropped = false, o.noblank = false;
            keyword = gt_hardcopy_png;
        } else {
            o.autorotate = o.autoscale = 0;
            o.background = 1, o.cropped = false;
            keyword = gt_hardcopy_svg;
        }
        for (int i = 2; zib_present(opt_device, i); ++i) {
            std::string word;
            zib_ke(line, opt_device, i, word, length, true, error);
            if (error) return;
            word.resize(static_cast<std::size_t>(std::max(length, 0)));
            keyword(word, o, error);
            if (error) return;
        }
        keyword(option, o, error);
        if (error) return;
    }
    if (print) o.autorotate = o.autoscale = yes;
    const bool overwrite = zib_present(opt_overwrite, 0) || orbu_graphic.nofail;
    orbu_directory *dir = orbu_buffers.cw_directory;
    if (zib_present(opt_directory, 0)) {
        std::string name;
        orbu_read_path(R, line, opt_directory, 1, true, name, true, error);
        if (error) return;
        orbu_segment *s = nullptr;
        bool is_dir = false;
        if (!decode_chemin(name, orbu_buffers.cw_directory, dir, is_dir, s)) {
            orbu_message(seve.e, R, "No such directory " + name);
            error = true;
            return;
        }
        if (!is_dir) {
            orbu_message(seve.e, R, "Input segment is not a directory");
            error = true;
            return;
        }
    }
    if (zib_present(opt_geometry, 0)) {
        if (full != "PNG" && full != "SVG") {
            orbu_message(seve.e, R, "Option /GEOMETRY is not supported for device " + type);
            error = true;
            return;
        }
        std::string xt, yt;
        zib_ch(line, opt_geometry, 1, xt, length, true, error);
        if (!error) xt.resize(static_cast<std::size_t>(std::max(length, 0)));
        if (!error) zib_ch(line, opt_geometry, 2, yt, length, true, error);
        if (error) return;
        yt.resize(static_cast<std::size_t>(std::max(length, 0)));
        gt_coordinates size{0, 'p', 0, 'p'};
        int w = 0, h = 0;
        decode_coordinates(size, xt, yt, error);
        if (!error) compute_coordinates_geometry(size, w, h, error);
        if (error) return;
        if (full == "PNG") o.px1 = 1, o.px2 = w, o.py1 = 1, o.py2 = h;
        else o.px1 = 0, o.px2 = w - 1, o.py1 = h - 1, o.py2 = 0;
    }
    const bool fitpage = zib_present(opt_fitpage, 0) || orbu_graphic.fitpage;
    if (zib_present(opt_exact, 0)) {
        if (fitpage) {
            orbu_message(seve.e, R, "Options /EXACT and /FITPAGE are exclusive");
            error = true;
            return;
        }
        o.exact = true;
    } else if (fitpage) {
        o.autorotate = o.autoscale = yes;
    }
    if (!dir) return;
    gt_hardcopy(o, type, dir, named, overwrite, print, printer, error);
}
