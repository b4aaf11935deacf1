// The programmatic interface of the plotting library.
#include "plotting/kernel/interface.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>

#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/languages.h"
#include "plotting/kernel/language.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/state.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"
#include "system/sysio.h"
#include "system/text.h"

namespace {
constexpr std::size_t line_width = 255;

// The last line executed through the gr_exec family.
struct last_line_t {
    std::string line;
    std::string language, command;
};
last_line_t last;

auto &E = kurvo_error;

void set_message(std::string text) {
    if (text.size() > 80) text.resize(80);
    E.message = std::move(text);
}

void execute(std::string_view selector, std::string_view text, const std::vector<std::string> &admitted) {
    if (E.errorg) {
        // An error nobody read: the program cannot trust its plot state.
        zunout(E.message);
        zunout(last.line);
        sysexi(44);
        return;
    }
    std::string line = std::string(selector) + std::string(text);
    if (line.size() > line_width) line.resize(line_width);
    int length = static_cast<int>(line.size());
    zib_blanc(line, length);
    line.resize(static_cast<std::size_t>(std::max(length, 0)));
    last.line = line;
    std::string command;
    {
        const zib_lookup_scope scope(admitted);
        zib_analyse(command, line, length, E.errorg);
    }
    if (E.errorg) {
        set_message("F-KURVO,  Error interpreting line");
        return;
    }
    line.resize(static_cast<std::size_t>(std::max(length, 0)));
    last.language = zib_lang();
    last.command = command;
    if (last.language == "KURVO1") {
        run_kurvo1(line, command, E.errorg);
    } else if (last.language == "KURVO2") {
        run_kurvo2(line, command, E.errorg);
    } else if (last.language == "ORBUL") {
        run_orbul(line, command, E.errorg);
        if (command == "CLEAR") greset();
    } else {
        set_message("F-KURVO,  Unexpected language " + last.language);
        E.errorg = true;
        return;
    }
    // A graphics error of the command fails it, as at the prompt.
    if (gterrtst()) E.errorg = true;
    if (E.errorg) set_message("F-KURVO,  Error executing line");
}

const std::vector<std::string> &only(std::string_view language) {
    static const std::vector<std::string> k1{"KURVO1"}, k2{"KURVO2"}, o{"ORBUL"};
    return language == "KURVO1" ? k1 : language == "KURVO2" ? k2 : o;
}

bool column_index(std::string_view routine, std::string_view name, int &i) {
    if (name == "X") i = 1;
    else if (name == "Y") i = 2;
    else if (name == "Z") i = 3;
    else {
        kurvo_message(seve.w, routine, "Unknown array " + std::string(name));
        return false;
    }
    return true;
}

template <class T>
void give(std::string_view routine, std::string_view name, std::int64_t n, const T *array) {
    auto &B = kurvo_xyz;
    if (n < 0) n = 0;
    if (n > 0x7fffffff) {
        kurvo_message(seve.e, routine, "Too many values in X, Y or Z array");
        E.errorg = true;
        return;
    }
    const auto count = static_cast<std::int32_t>(n);
    if (count > B.maxxy) {
        delete_xyz(true, E.errorg);
        if (E.errorg) return;
        more_xyz(count, E.errorg);
        if (E.errorg) return;
    }
    int i = 0;
    if (!column_index(routine, name, i)) return;
    bool recreate = count != B.nxy;
    if (recreate) {
        delete_xyz(true, E.errorg);
        if (E.errorg) return;
    }
    if (i == 3 && !B.z_attached) {
        if (!recreate) {
            delete_xyz(true, E.errorg);
            if (E.errorg) return;
        }
        B.z_attached = true;
        recreate = true;
    }
    double *column = B.column(i);
    for (std::int32_t k = 0; k < count; ++k) column[k] = static_cast<double>(array[k]);
    B.nxy = count;
    if (recreate) create_xyz(E.errorg);
}

template <class T>
void get(std::string_view routine, std::string_view name, std::int64_t &n, T *array) {
    auto &B = kurvo_xyz;
    if (n < B.nxy) {
        kurvo_message(seve.e, routine, "Too many values in X, Y or Z array");
        E.errorg = true;
        return;
    }
    int i = 0;
    if (!column_index(routine, name, i)) return;
    const double *column = i == 3 ? B.column_z() : B.column(i);
    if (column) {
        for (std::int32_t k = 0; k < B.nxy; ++k) array[k] = static_cast<T>(column[k]);
    } else {
        std::fill_n(array, B.nxy, T(0));
    }
    n = B.nxy;
}

// Nothing to load, or a shape that cannot be; true when the caller goes on.
bool grid_shape(std::string_view routine, std::int32_t nx, std::int32_t ny, bool present) {
    if (nx >= 2 && ny >= 2) return true;
    if (!present) {
        kurvo_message(seve.w, routine, "Regular grid array unloaded");
        bool e = false;
        deallocate_rgdata(e);
        return false;
    }
    if (nx <= 0 || ny <= 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Dimension error NX %6d NY %6d", nx, ny);
        kurvo_message(seve.e, routine, text);
        E.errorg = true;
        return false;
    }
    return true;
}

template <class T>
void tgive(std::string_view routine, std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const T *array) {
    if (!grid_shape(routine, nx, ny, array != nullptr)) return;
    reallocate_rgdata(nx, ny, E.errorg);
    if (E.errorg) return;
    const std::size_t total = std::size_t(nx) * std::size_t(ny);
    float *to = kurvo_rg.data;
    for (std::size_t k = 0; k < total; ++k) to[k] = static_cast<float>(array[k]);
    kurvo_rg.conv = conv;
}

template <class T>
void tgivesub(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const T *array, std::int32_t i1,
              std::int32_t i2, std::int32_t j1, std::int32_t j2) {
    const std::int32_t imin = std::min(i1, i2), imax = std::max(i1, i2);
    const std::int32_t jmin = std::min(j1, j2), jmax = std::max(j1, j2);
    if (imin <= 0 || imax > nx || jmin <= 0 || jmax > ny || array == nullptr) {
        kurvo_message(seve.e, "RGDATA", "Map subset does not lie in the map");
        E.errorg = true;
        return;
    }
    const std::int32_t mx = imax - imin + 1, my = jmax - jmin + 1;
    reallocate_rgdata(mx, my, E.errorg);
    if (E.errorg) return;
    float *to = kurvo_rg.data;
    for (std::int32_t j = 0; j < my; ++j) {
        const T *row = array + (std::size_t(jmin - 1 + j) * std::size_t(nx)) + std::size_t(imin - 1);
        for (std::int32_t i = 0; i < mx; ++i) to[std::size_t(j) * std::size_t(mx) + std::size_t(i)] = float(row[i]);
    }
    kurvo_rg.conv = conv;
    kurvo_rg.conv[0] = conv[0] + 1 - imin;
    kurvo_rg.conv[3] = conv[3] + 1 - jmin;
}
} // namespace

namespace {
// A test's listener takes the lines in place of the library.
std::function<void(std::string_view, std::string_view)> exec_listener;

bool heard(std::string_view routine, std::string_view line) {
    if (!exec_listener) return false;
    exec_listener(routine, line);
    return true;
}
} // namespace

void gr_exec1(std::string_view line) {
    if (!heard("GR_EXEC1", line)) execute("KURVO1\\", line, only("KURVO1"));
}
void gr_exec2(std::string_view line) {
    if (!heard("GR_EXEC2", line)) execute("KURVO2\\", line, only("KURVO2"));
}
void gr_execl(std::string_view line) {
    if (!heard("GR_EXECL", line)) execute("ORBUL\\", line, only("ORBUL"));
}
void gr_exec(std::string_view line) {
    static const std::vector<std::string> admitted{"KURVO1", "KURVO2", "KURVO3", "ORBUL", "GUI"};
    if (!heard("GR_EXEC", line)) execute("", line, admitted);
}

void gr_exec_set_listener_for_tests(std::function<void(std::string_view routine, std::string_view line)> listener) {
    exec_listener = std::move(listener);
}

bool gr_error() {
    const bool was = E.errorg;
    E.errorg = false;
    return was;
}

void gr8_give(std::string_view name, std::int64_t n, const double *array) { give("GR8_GIVE", name, n, array); }
void gr4_give(std::string_view name, std::int64_t n, const float *array) { give("GR4_GIVE", name, n, array); }
void gr8_get(std::string_view name, std::int64_t &n, double *array) { get("GR8_GET", name, n, array); }
void gr4_get(std::string_view name, std::int64_t &n, float *array) { get("GR4_GET", name, n, array); }

void gr8_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const double *array) {
    tgive("GR8_TGIVE", nx, ny, conv, array);
}
void gr4_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const float *array) {
    tgive("GR4_TGIVE", nx, ny, conv, array);
}
void gi4_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const std::int32_t *array) {
    tgive("GI4_TGIVE", nx, ny, conv, array);
}
void gi8_tgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const std::int64_t *array) {
    tgive("GI8_TGIVE", nx, ny, conv, array);
}
void gr4_rgive(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, float *array) {
    if (!grid_shape("GR4_RGIVE", nx, ny, array != nullptr)) return;
    reassociate_rgdata(array, nx, ny, E.errorg);
    if (E.errorg) return;
    kurvo_rg.conv = conv;
}
void gr8_tgivesub(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const double *array,
                  std::int32_t i1, std::int32_t i2, std::int32_t j1, std::int32_t j2) {
    tgivesub(nx, ny, conv, array, i1, i2, j1, j2);
}
void gr4_rgivesub(std::int32_t nx, std::int32_t ny, const kurvo_conversion &conv, const float *array,
                  std::int32_t i1, std::int32_t i2, std::int32_t j1, std::int32_t j2) {
    tgivesub(nx, ny, conv, array, i1, i2, j1, j2);
}

void gr8_blanking(double value, double tolerance) { setbla(value, tolerance); }

void kurvo_projec(std::int32_t type, const std::array<double, 3> &centre) {
    bool e = false;
    qwcs_projec(centre[0], centre[1], centre[2], type, kurvo_wcs.gproj, e);
    setrem();
}
void kurvo_projec_get(qwcs_projection &projection) { projection = kurvo_wcs.gproj; }

void gr8_system(std::int32_t code, bool &error, std::optional<float> equinox) {
    if (code == 1 || code == 2 || code == 3 || code == 5) {
        setsys(code, equinox);
        return;
    }
    kurvo_message(seve.e, "GR8_SYSTEM", "Coordinate system is not supported");
    error = true;
}

void gr4_sub_extrema(const float *a, std::int32_t nx, std::int32_t /*ny*/, float bval, float eval, float &rmin,
                     float &rmax, std::int32_t i1, std::int32_t i2, std::int32_t j1, std::int32_t j2) {
    rmin = rmax = 0;
    bool any = false;
    for (std::int32_t j = j1; j <= j2; ++j)
        for (std::int32_t i = i1; i <= i2; ++i) {
            const float v = a[std::size_t(j - 1) * std::size_t(nx) + std::size_t(i - 1)];
            if (!std::isfinite(v) || !(std::fabs(v - bval) > eval)) continue;
            if (!any) {
                rmin = rmax = v;
                any = true;
            } else {
                rmin = std::min(rmin, v);
                rmax = std::max(rmax, v);
            }
        }
}

void gr_segm(std::string_view name, bool &error) {
    gtsegm(name, error);
    if (kurvo_pen.penupd) setpen(kurvo_pen.cpen);
    kurvo_kernel.gxp = kurvo_kernel.gyp = kurvo_no_point;
}

int gr_spen(int pen) {
    const int current = kurvo_pen.cpen;
    if (pen >= 0 && pen < kurvo_pen_count && pen != current) {
        kurvo_pen.cpen = pen;
        kurvo_pen.penupd = true;
    }
    return current;
}

void gr_out() { gtview("Append"); }
void gr_segm_close(bool &error) { gtsegm_close(error); }

void kurvo_interface_reset_for_tests() {
    last = last_line_t{};
    kurvo_error = kurvo_error_t{};
}
