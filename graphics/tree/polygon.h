#pragma once
// Filled polygons: stored in the open segment, drawn on outputs, and the
// scan-line family that turns polygons into the horizontal spans of a line.
//
// Polygon lists: the vertices of several polygons lie one after the other in
// the x and y arrays; counts[p - 1] is the number of points of polygon p, and
// polygons first..last are examined, the first starting at the 1-based index
// start. A polygon's edges join consecutive points; a closed outline repeats
// its first point at the end.
#include <cstdint>
#include <memory>
#include <vector>

struct gt_output;
struct orbu_segment_data;

void orbu_fillpoly(int n, const float *x, const float *y, bool vertical, bool &error);
void gti_fillpoly(gt_output &output, const orbu_segment_data &element, int code);

// Spans of the line inside the polygons, left to right, touching spans merged.
// The span vectors are resized to the number of spans.
void gi4_bltlis(int first, int start, int last, const std::int32_t *counts, const std::int32_t *x,
                const std::int32_t *y, std::int32_t line, int &nspans, std::vector<std::int32_t> &starts,
                std::vector<std::int32_t> &ends);
void gr4_bltlis(int first, int start, int last, const std::int32_t *counts, const float *x, const float *y,
                float line, int &nspans, std::vector<float> &starts, std::vector<float> &ends);
void gr8_bltlis(int first, int start, int last, const std::int32_t *counts, const double *x, const double *y,
                double line, int &nspans, std::vector<double> &starts, std::vector<double> &ends);

// The angle in degrees under which the edge (x1, y1)-(x2, y2) is seen from (xm, yc).
float gi4_bltgle(float xm, std::int32_t yc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
float gr4_bltgle(float xm, float yc, float x1, float y1, float x2, float y2);
float gr8_bltgle(double xm, double yc, double x1, double y1, double x2, double y2);

// The spans of many lines of one polygon list, taken in increasing order of
// the line: the same spans as gi4_bltlis gives line by line, found through
// the edges that meet each line only.
class gi4_span_scanner {
public:
    gi4_span_scanner(int first, int start, int last, const std::int32_t *counts, const std::int32_t *x,
                     const std::int32_t *y);
    ~gi4_span_scanner();
    void spans(std::int32_t line, int &nspans, std::vector<std::int32_t> &starts, std::vector<std::int32_t> &ends);
    gi4_span_scanner(const gi4_span_scanner &) = delete;
    gi4_span_scanner &operator=(const gi4_span_scanner &) = delete;
private:
    struct state;
    std::unique_ptr<state> s_;
};
