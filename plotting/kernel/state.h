#pragma once
// The plotting kernel's state: the limits and scales, the character, marker
// and axis settings, the sixteen pens, the error flag of the programmatic
// interface and the X, Y, Z column buffers; the conversions between user and
// page coordinates, the page, the per-directory copy of the limits, and the
// binding of the column buffers to the interpreter variables X, Y and Z.
//
// Page coordinates are centimetres from the lower left corner of the page
// (float); user coordinates are the data's units (double, float in the "4"
// twins). Everything here belongs to the main thread.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct orbu_kurvo_values;

inline constexpr float kurvo_no_point = -1.0e10f;  // gxp, gyp: no device point known
inline constexpr int kurvo_pen_count = 16;

struct kurvo01_t {
    double user_xmin = 0, user_xmax = 0, user_ymin = 0, user_ymax = 0;
    double x_scale = 0, y_scale = 0;
    double x_log_origin = 0, y_log_origin = 0;
    double blank_value = 0, blank_tolerance = 0;
    float page_xmin = 0, page_xmax = 0, page_ymin = 0, page_ymax = 0;
    float box_xmin = 0, box_xmax = 0, box_ymin = 0, box_ymax = 0;
    float cursor_x = 0, cursor_y = 0;
};
extern kurvo01_t kurvo01;

struct kurvo_kernel_t {
    float xp = 0, yp = 0;                       // pen position (page)
    float gxp = kurvo_no_point, gyp = kurvo_no_point;  // last point sent to the device
    float cdef = 0, cheight = 0, cwidth = 0, expand = 0;
    float ctick = 0, cmtick = 0, csymb = 0;
    std::int32_t nsides = 0, istyle = 0;
    double sangle = 0, tangle = 0;              // marker and text angles, degrees
    std::int32_t i_font = 0, icente = 0, iboxd = 0, h_mode = 0;
    float accurd = 0;
    bool noclip = false;
    bool axis_xlog = false, axis_ylog = false;
    bool axis_xexpo = false, axis_yexpo = false, axis_zexpo = false;
    bool axis_xdecim_brief = false, axis_ydecim_brief = false;
    bool axis_xsexag_brief = false, axis_ysexag_brief = false;
    std::int32_t xsixty = 0, ysixty = 0, ndecimx = 0, ndecimy = 0;
    float label_xoff = 0, label_yoff = 0;
    std::array<double, 2> ucurse{};
    std::array<std::int32_t, 2> pixcurse{};
    char cursor_code[1] = {' '};
    bool library = false;
    int jund = 0, jtmp = 0, lung = 0, lunh = 0;
};
extern kurvo_kernel_t kurvo_kernel;

struct kurvo_pen_t {
    int cpen = 0;
    int ccolou = 0, cdashe = 1;
    float cweigh = 0;
    bool penupd = false;
    std::array<int, kurvo_pen_count> lcolou{}, ldashe{};
    std::array<float, kurvo_pen_count> lweigh{};
    std::array<const char *, kurvo_pen_count> defcolname = {
        "FOREGROUND", "RED",        "GREEN",      "BLUE",       "CYAN",       "YELLOW",
        "MAGENTA",    "BACKGROUND", "FOREGROUND", "FOREGROUND", "FOREGROUND", "FOREGROUND",
        "FOREGROUND", "FOREGROUND", "FOREGROUND", "BLUE"};
    std::array<int, kurvo_pen_count> defdashe = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3};
    std::array<int, kurvo_pen_count> defweinum = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int, kurvo_pen_count> defcolid{};
    std::array<float, kurvo_pen_count> defweival{};
};
extern kurvo_pen_t kurvo_pen;

struct kurvo_error_t {
    bool errorg = false;
    std::string message;  // at most 80 characters
};
extern kurvo_error_t kurvo_error;

// The column buffers: maxxy rows of three columns, first column X.
struct kurvo_xyz_t {
    std::int32_t nxy = 0;
    std::int32_t maxxy = 0;
    std::vector<double> column_xyz;
    bool z_attached = false;  // Z given: otherwise Z reads as zeros and has no variable
    double *column(int i) { return column_xyz.empty() ? nullptr : column_xyz.data() + std::size_t(i - 1) * std::size_t(maxxy); }
    double *column_x() { return column(1); }
    double *column_y() { return column(2); }
    double *column_z() { return z_attached ? column(3) : nullptr; }
};
extern kurvo_xyz_t kurvo_xyz;

// Load-time defaults of the limits, page and box (first call only).
void kurvo_mod_init();
void kurvo_kernel_init();

// User to page, n points.
void us8_to_int(const double *x, const double *y, float *xp, float *yp, std::int64_t n);
void gr8_user_phys(const double *x, const double *y, float *xp, float *yp, std::int64_t n);
void us4_to_int(const float *x, const float *y, float *xp, float *yp, std::int64_t n);
void gr4_user_phys(const float *x, const float *y, float *xp, float *yp, std::int64_t n);
// Page to user.
void gr8_phys_user(const float *xp, const float *yp, double *x, double *y, std::int64_t n);
void gr4_phys_user(const float *xp, const float *yp, float *x, float *y, std::int64_t n);
// One point each way.
float kurvo_user_to_page_x(double x);
float kurvo_user_to_page_y(double y);

// The user limits and the scales derived from them, the box and the log flags.
void setlim(double xmin, double xmax, double ymin, double ymax);
// The page (each side at most 160 cm), handed to the graphics library.
void setphysical(float width, float height);
// The graphics library's exchange of a directory's copy of the limits.
void kurvo_user(int code, orbu_kurvo_values &values);

// Binding of the columns to the interpreter variables X, Y, Z.
// mode 0 check, 1 define, 2 delete; i 1..3 for X, Y, Z.
void defdel_xyz(int mode, int i, bool &error);
void delete_xyz(bool del, bool &error);
void create_xyz(bool &error);
// Makes the buffers hold at least n rows (discarding their content).
void more_xyz(std::int32_t n, bool &error);

// A value is blanked when NaN or within the tolerance of the blanking value
// (a negative tolerance blanks NaN only).
inline bool kurvo_blanked(double v, double bval, double eval) {
    return v != v || (eval >= 0 && std::fabs(v - bval) <= eval);
}

// Fresh records for tests (the variables are forgotten, not deleted).
void kurvo_state_reset_for_tests();
