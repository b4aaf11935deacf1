// The plotting kernel's records, coordinate conversions, page, limits and
// the binding of the column buffers to the interpreter variables.
#include "plotting/kernel/state.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "graphics/tree/records.h"
#include "graphics/tree/tree.h"
#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "interpreter/variables/references.h"
#include "plotting/maps/maps.h"
#include "plotting/package.h"
#include "system/message.h"
#include "system/sysio.h"

kurvo01_t kurvo01;
kurvo_kernel_t kurvo_kernel;
kurvo_pen_t kurvo_pen;
kurvo_error_t kurvo_error;
kurvo_xyz_t kurvo_xyz;

namespace {
bool kernel_initialised = false;

// One axis of the user-to-page conversion.
struct axis_map {
    double umin, scale, log_origin;
    float bmin, bmax;
    bool log;
    float operator()(double u) const {
        if (!log) return static_cast<float>(bmin + (u - umin) * scale);
        if (u > 0) return static_cast<float>(bmin + (std::log(u) - log_origin) * scale);
        return scale > 0 ? bmin : bmax;
    }
    double back(float p) const {
        const double t = (p - double(bmin)) / scale;
        return log ? std::exp(t + log_origin) : umin + t;
    }
};
axis_map x_map() {
    const auto &K = kurvo01;
    return {K.user_xmin, K.x_scale, K.x_log_origin, K.box_xmin, K.box_xmax, kurvo_kernel.axis_xlog};
}
axis_map y_map() {
    const auto &K = kurvo01;
    return {K.user_ymin, K.y_scale, K.y_log_origin, K.box_ymin, K.box_ymax, kurvo_kernel.axis_ylog};
}

template <class T>
void to_page(const T *x, const T *y, float *xp, float *yp, std::int64_t n) {
    const axis_map mx = x_map(), my = y_map();
    if (!mx.log && !my.log) {
        // The common case: one multiply-add per coordinate.
        const double ux = mx.umin, sx = mx.scale, bx = mx.bmin;
        const double uy = my.umin, sy = my.scale, by = my.bmin;
        for (std::int64_t i = 0; i < n; ++i) {
            xp[i] = static_cast<float>(bx + (double(x[i]) - ux) * sx);
            yp[i] = static_cast<float>(by + (double(y[i]) - uy) * sy);
        }
        return;
    }
    for (std::int64_t i = 0; i < n; ++i) {
        xp[i] = mx(double(x[i]));
        yp[i] = my(double(y[i]));
    }
}

template <class T>
void to_user(const float *xp, const float *yp, T *x, T *y, std::int64_t n) {
    const axis_map mx = x_map(), my = y_map();
    for (std::int64_t i = 0; i < n; ++i) {
        x[i] = static_cast<T>(mx.back(xp[i]));
        y[i] = static_cast<T>(my.back(yp[i]));
    }
}

const char *const xyz_names[3] = {"X", "Y", "Z"};
} // namespace

void kurvo_kernel_init() {
    if (kernel_initialised) return;
    kernel_initialised = true;
    auto &K = kurvo01;
    K.user_xmin = 0;
    K.user_xmax = 1;
    K.user_ymin = 0;
    K.user_ymax = 1;
    K.page_xmin = 0;
    K.page_xmax = 30;
    K.page_ymin = 0;
    K.page_ymax = 21;
    K.box_xmin = 4;
    K.box_xmax = 28;
    K.box_ymin = 2.5f;
    K.box_ymax = 19.5f;
}

void kurvo_mod_init() { kurvo_kernel_init(); }

void us8_to_int(const double *x, const double *y, float *xp, float *yp, std::int64_t n) { to_page(x, y, xp, yp, n); }
void gr8_user_phys(const double *x, const double *y, float *xp, float *yp, std::int64_t n) {
    to_page(x, y, xp, yp, n);
}
void us4_to_int(const float *x, const float *y, float *xp, float *yp, std::int64_t n) { to_page(x, y, xp, yp, n); }
void gr4_user_phys(const float *x, const float *y, float *xp, float *yp, std::int64_t n) {
    to_page(x, y, xp, yp, n);
}
void gr8_phys_user(const float *xp, const float *yp, double *x, double *y, std::int64_t n) {
    to_user(xp, yp, x, y, n);
}
void gr4_phys_user(const float *xp, const float *yp, float *x, float *y, std::int64_t n) {
    to_user(xp, yp, x, y, n);
}
float kurvo_user_to_page_x(double x) { return x_map()(x); }
float kurvo_user_to_page_y(double y) { return y_map()(y); }

void setlim(double xmin, double xmax, double ymin, double ymax) {
    auto &K = kurvo01;
    auto &k = kurvo_kernel;
    K.user_xmin = xmin;
    K.user_xmax = xmax;
    K.user_ymin = ymin;
    K.user_ymax = ymax;
    auto axis = [](double umin, double umax, float bmin, float bmax, bool &log, double &scale, double &origin,
                   std::string_view warning) {
        const double width = double(bmax) - double(bmin);
        if (log && umin > 0 && umax > 0) {
            origin = std::log(umin);
            scale = width / (std::log(umax) - origin);
            return;
        }
        if (log) {
            kurvo_message(seve.w, "SETLIM", warning);
            log = false;
        }
        scale = width / (umax - umin);
    };
    axis(xmin, xmax, K.box_xmin, K.box_xmax, k.axis_xlog, K.x_scale, K.x_log_origin, "Invalid X LOG axis, ignored");
    axis(ymin, ymax, K.box_ymin, K.box_ymax, k.axis_ylog, K.y_scale, K.y_log_origin, "Invalid Y LOG axis, ignored");
}

void setphysical(float width, float height) {
    auto &K = kurvo01;
    K.page_xmin = 0;
    K.page_ymin = 0;
    K.page_xmax = std::min(width, 160.0f);
    K.page_ymax = std::min(height, 160.0f);
    bool error = false;
    gt_setphysical(K.page_xmax, K.page_ymax, error);
    kurvo_kernel.gxp = kurvo_kernel.gyp = kurvo_no_point;
    kurvo_pen.penupd = true;
    K.cursor_x = K.page_xmax / 2;
    K.cursor_y = K.page_ymax / 2;
}

void kurvo_user(int code, orbu_kurvo_values &v) {
    auto &K = kurvo01;
    auto &k = kurvo_kernel;
    if (code > 0) {
        v.limits = {K.user_xmin, K.user_xmax, K.user_ymin, K.user_ymax, K.x_scale, K.y_scale, K.x_log_origin,
                    K.y_log_origin};
        v.logs = {k.axis_xlog, k.axis_ylog};
        v.state = {K.box_xmin, K.box_xmax, K.box_ymin, K.box_ymax};
        return;
    }
    if (code < 0) {
        K.user_xmin = v.limits[0];
        K.user_xmax = v.limits[1];
        K.user_ymin = v.limits[2];
        K.user_ymax = v.limits[3];
        K.x_scale = v.limits[4];
        K.y_scale = v.limits[5];
        K.x_log_origin = v.limits[6];
        K.y_log_origin = v.limits[7];
        k.axis_xlog = v.logs[0];
        k.axis_ylog = v.logs[1];
        K.box_xmin = v.state[0];
        K.box_xmax = v.state[1];
        K.box_ymin = v.state[2];
        K.box_ymax = v.state[3];
        K.page_xmin = v.page[0];
        K.page_xmax = v.page[1];
        K.page_ymin = v.page[2];
        K.page_ymax = v.page[3];
    }
    k.gxp = k.gyp = kurvo_no_point;
    kurvo_pen.penupd = true;
    if (code < 0) setrem();
}

void defdel_xyz(int mode, int i, bool &error) {
    auto &B = kurvo_xyz;
    const char *name = xyz_names[i - 1];
    zib_vardesc desc;
    bool found = false;
    zib_descriptor(name, desc, found);
    double *column = i == 3 ? B.column_z() : B.column(i);
    if (found) {
        if (column != nullptr && desc.addr == column) {
            if (mode == 2) zib_delvariable(name, false, error);
            return;
        }
        kurvo_message(seve.e, "COLUMN", std::string("Variable ") + name + " not defined by Kurvo");
        error = true;
        return;
    }
    if (mode == 1 && column != nullptr) {
        const std::int64_t dims[1] = {B.nxy};
        zib_def_dble_addr(name, column, 1, dims, false, error);
    }
}

void delete_xyz(bool del, bool &error) {
    for (int i = 1; i <= 3 && !error; ++i) defdel_xyz(del ? 2 : 0, i, error);
}

void create_xyz(bool &error) {
    auto &B = kurvo_xyz;
    if (B.column_xyz.empty()) return;
    for (int i = 1; i <= 3 && !error; ++i)
        if (i < 3 || B.z_attached) defdel_xyz(1, i, error);
}

void more_xyz(std::int32_t n, bool &error) {
    auto &B = kurvo_xyz;
    if (n < B.maxxy) return;
    const std::int64_t grown = B.maxxy > 0 ? std::max<std::int64_t>(2 * std::int64_t(B.maxxy), n) : n;
    const std::int64_t capacity = std::max<std::int64_t>(grown, 8192);
    std::vector<double>().swap(B.column_xyz);
    B.maxxy = 0;
    B.nxy = 0;
    B.z_attached = false;
    if (capacity > 0x7fffffff / 3) {
        failed_allocate("KURVO", "X, Y, and Z buffers", 1, error);
        return;
    }
    kurvo_message(seve.i, "KURVO",
                  "Re-allocating XYZ buffers to " + std::to_string(capacity) + " > " + std::to_string(n));
    try {
        B.column_xyz.assign(std::size_t(capacity) * 3, 0.0);
    } catch (const std::bad_alloc &) {
        failed_allocate("KURVO", "X, Y, and Z buffers", 1, error);
        return;
    }
    B.maxxy = static_cast<std::int32_t>(capacity);
}

void kurvo_state_reset_for_tests() {
    kurvo01 = kurvo01_t{};
    kurvo_kernel = kurvo_kernel_t{};
    kurvo_pen = kurvo_pen_t{};
    kurvo_error = kurvo_error_t{};
    kurvo_xyz = kurvo_xyz_t{};
    kernel_initialised = false;
}
