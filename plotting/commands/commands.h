#pragma once
// The command handlers of the plotting languages (handler(line, error)),
// the tick spacings of the axes and the column file's closing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// KURVO1\ commands.
void kurvo_axis(const std::string &line, bool &error);
void kurvo_box(const std::string &line, bool &error);
void gconne(const std::string &line, bool &error);
void column(const std::string &line, bool &error);
void curve(const std::string &line, bool &error);
void curse(const std::string &line, bool &error);
void bars(const std::string &line, bool &error);
void ghisto(const std::string &line, bool &error);
void labels(const std::string &line, bool &error);
void limits(const std::string &line, bool &error);
void kurvo_point(const std::string &line, bool &error);
void kurvo_show(const std::string &line, bool &error);
void setup(const std::string &line, bool &error);
void kurvo_rule(const std::string &line, bool &error);
void kurvo_tickspace(const std::string &line, bool &error);
void gvaleur(const std::string &line, bool &error);
void glook(const std::string &line, bool &error);
// KURVO2\ commands of the kernel.
void kurvo_arrow(const std::string &line, bool &error);
void rstrip(const std::string &line, bool &error);

// Texts from the pen position (angle in degrees), and the axis labels
// centred along the lower and the left side of the box.
void label(int n, std::string_view text, double angle, bool softclip);
void xlabel(int n, std::string_view text, float offset);
void ylabel(int n, std::string_view text, float offset);

// Error bars, histograms and arrows drawn into the open segment.
void gr8_bars(std::string_view type, std::int64_t n, const double *x, const double *y, const double *z,
              const double *o, double bval, double eval);
void gr4_bars(std::string_view type, std::int64_t n, const float *x, const float *y, const float *z, const float *o,
              float bval, float eval);
void gr8_histo(std::int64_t n, const double *x, const double *y, double bval, double eval);
void gr4_histo(std::int64_t n, const float *x, const float *y, float bval, float eval);
void gr8_histo_base(std::int64_t n, const double *x, const double *y, std::int64_t nbase, const double *base,
                    double bval, double eval);
struct polygon_drawing;
void gr8_histo_hatchfill(std::int64_t n, const double *x, const double *y, std::int64_t nbase, const double *base,
                         double bval, double eval, const polygon_drawing &drawing, bool &error);

// Closes the column file when one is open.
void column_close(bool report);

// Writes z(i) as text at (x(i), y(i)) for the points inside the user limits.
void values(const double *x, const double *y, const double *z, std::int64_t n, double bval, double eval);
// A single-precision number as a short label text.
void conecd(float value, std::string &text, int &length);

// The tick spacings and label sides of the axes.
struct kurvo_axes_t {
    double smallx = 0, bigx = 0, smally = 0, bigy = 0;
    std::array<int, 8> just = {0, 0, 2, 2, 2, 2, 0, 0};
    std::array<bool, 8> jclock = {true, false, false, true, false, true, true, false};
};
extern kurvo_axes_t kurvo_axes;

// The comment character of column files (SET COMMENT).
struct kurvo_image_t {
    char comment = '!';
};
extern kurvo_image_t kurvo_image;

// The whole reset of SET /DEFAULT.
void kurvo_set_default();
