#pragma once
// Drawing primitives: the only routines of the plotting library that send
// lines, dots, filled polygons and stroke text to the graphics library. They
// keep the pen position, clip to the plot box, avoid redundant device moves
// and treat blanked values. Page coordinates are floats (cm), user
// coordinates doubles (floats in the "4" twins).
#include <cstdint>
#include <string>
#include <string_view>

// How a closed shape is drawn (the /FILL and /HATCH options of a command).
struct polygon_drawing {
    bool outline = false;
    int outline_pen = 0;
    bool filled = false;
    int fill_colour = 0;
    bool hatched = false;
    int hatch_pen = 0;
    float hatch_angle = 0;       // radians
    float hatch_separation = 0;  // page units
    float hatch_phase = 0;       // fraction of the separation, [0, 1)
};

// ---- Lines and points ----------------------------------------------------------
void relocate(double x, double y);
void grelocate(float xp, float yp);
void draw(double x, double y);
void gdraw(float xp, float yp);
void grline(float x1, float y1, float x2, float y2);
int grclip(float xp, float yp);
void grpoly(int n, const float *xp, const float *yp);
void grdots(int n, const float *xp, const float *yp);
bool gr_clip(bool on);
void cross(float x1, float y1, float x2, float y2, float xmin, float xmax, float ymin, float ymax, float &cx1,
           float &cy1, float &cx2, float &cy2, bool &inside);
void relog(float yp, float xp);
void drawg(float yp, float xp);

// ---- User arrays with blanking ---------------------------------------------------
void gr8_connect(std::int64_t n, const double *x, const double *y, double bval, double eval);
void gr4_connect(std::int64_t n, const float *x, const float *y, float bval, float eval);
void gr8_marker(std::int64_t n, const double *x, const double *y, double bval, double eval);
void gr4_marker(std::int64_t n, const float *x, const float *y, float bval, float eval);
void points(const int *nsides, const int *style, float size, float power, const double *x, const double *y,
            const double *z, std::int64_t n, bool same);
void gr8_text(std::int64_t n, const double *x, const double *y, std::string_view text, int centering,
              double bval, double eval);
void gr4_text(std::int64_t n, const float *x, const float *y, std::string_view text, int centering, float bval,
              float eval);

// ---- Fills and hatching -------------------------------------------------------------
void gr8_ufill(std::int64_t n, const double *x, const double *y);
void gr4_ufill(std::int64_t n, const float *x, const float *y);
void gr_fillpoly(int n, const float *xp, const float *yp);
void reallocate_poly_buffers(std::int64_t n, bool &error);
void grfill(const std::string &line, bool &error);
void gr8_hatch(std::string_view routine, std::int64_t n, const double *x, const double *y, float angle,
               float separation, float phase, bool &error);
void parse_polygon_drawing(std::string_view routine, const std::string &line, int fill_option, int hatch_option,
                           polygon_drawing &drawing, bool &error);

// ---- Text ------------------------------------------------------------------------------
void gstring(int n, std::string_view text, float angle, int extra = 0);
void gstrlen(int n, std::string_view text, float &length);

// ---- Markers and arrows ------------------------------------------------------------
void gr_point(int nsides, int style);
void garrow(float x, float y);
void garrow2(float x, float y);

// Text placement of the labels (LABEL): writes text at the pen position with
// a centering code and an angle in degrees.
void putlabel(int n, std::string_view text, int code, double angle, bool softclip);

// Tests listen to every polyline grpoly is given (before clipping).
using kurvo_poly_listener = void (*)(int n, const float *xp, const float *yp);
void kurvo_set_poly_listener_for_tests(kurvo_poly_listener listener);
// The hatching's line count limit (10^6 by default), for tests.
void kurvo_set_hatch_limit_for_tests(std::int64_t limit);
