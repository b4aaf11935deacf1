#pragma once
// The hardcopy drivers: PostScript and encapsulated PostScript (protocol 10),
// SVG (12) and PNG (13), each behind the driver table of graphics/outputs/dispatch.h.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "graphics/outputs/output.h"

struct orbu_directory;
struct gt_image;
struct gt_lut;

// Installs the three drivers on their protocols (the library's start).
void orbu_install_hardcopy_drivers();

// ---- Text files of the drivers ---------------------------------------------------------
// The stream of a logical unit: standard output for unit 6.
std::FILE *orbu_unit_file(int unit);
// Writes one line; false when the stream reports an error.
bool orbu_put_line(std::FILE *file, std::string_view text);

// ---- PostScript ------------------------------------------------------------------------
void ps_open(gt_output &output, orbu_directory *directory, bool &error);
// Writes the trailer and closes the file; error when a write failed.
void ps_close(bool &error);
void ps_moveto(float x, float y);
void ps_lineto(float x, float y);
void ps_points(int n, const float *x, const float *y);
void ps_fill(int n, const float *x, const float *y);
void ps_pen_rgb(int red, int green, int blue);
void ps_dash(bool dashed, const std::array<float, 4> &pattern);
void ps_weigh(float width);
void ps_out(char op);
void ps_trace(std::string_view text);
void gti_psimage(gt_output &output, const gt_image &image);
void ps_hard(gt_output &output);
void ps_image_inquire(int &levels, int &first, int &colour, int &redraw);

// ---- SVG -------------------------------------------------------------------------------
void svg_open(gt_output &output, bool &error, orbu_directory *directory);
void svg_zopen(std::string_view name, int unit, int px1, int px2, int py1, int py2, bool &error);
void svg_close(bool &error);
void svg_pen_rgb(int red, int green, int blue);
void svg_dash(const gt_output &output, bool dashed, const std::array<float, 4> &pattern);
void svg_weigh(const gt_output &output, float width);
void svg_setfill(bool fill);
void svg_moveto(const gt_output &output, float x, float y, bool fill);
void svg_lineto(const gt_output &output, float x, float y);
void svg_stroke();
void svg_group_open();
void svg_group_close();
void svg_fill(const gt_output &output, int n, const float *x, const float *y);
void svg_points(const gt_output &output, int n, const float *x, const float *y);
void gti_svgimage(gt_output &output, const gt_image &image, bool &error);
void svg_image_inquire(int &levels, int &first, int &colour, int &redraw);

// ---- PNG -------------------------------------------------------------------------------
// The raster of a PNG output (held by the output while it is open): the
// channels of each pixel side by side (grey or red, green, blue, then alpha),
// pixel (1, 1) first, rows of increasing y.
struct orbu_png_raster {
    int channels = 0;
    int colours = 1;                          // 1 grey, 3 red green blue
    int alpha = -1;                           // offset of the alpha byte, -1 without
    std::int32_t width = 0, height = 0;
    std::uint8_t *pixels = nullptr;
    std::uint8_t *pixel(std::int32_t x, std::int32_t y) const {
        return pixels + (static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - 1)) *
                            static_cast<std::size_t>(channels);
    }
    std::array<std::uint8_t, 3> pen{};
    bool negative = false;
    int pen_width = 1;
    float pen_x = 0, pen_y = 0;
    ~orbu_png_raster();
};
// A picture box of an SVG document: x, y, width, height in its pixels.
using orbu_png_box = std::array<float, 4>;
void png_open(gt_output &output, bool &error, orbu_directory *directory);
// Hands the rows to the writer; in memory mode writes the SVG image element
// (with the box when given). error when the writer failed.
void png_close(gt_output &output, const orbu_png_box *box, bool &error);
// Drops an open PNG output without writing it.
void png_abandon(gt_output &output);
void png_hard(gt_output &output);
void png_pen_rgb(gt_output &output, int red, int green, int blue);
void png_pen_negative(gt_output &output);
void png_weigh(gt_output &output, int width);
void png_moveto(gt_output &output, float x, float y);
void png_lineto(gt_output &output, float x, float y);
void png_wline(gt_output &output, float x1, float y1, float x2, float y2);
void png_line(gt_output &output, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void png_point(gt_output &output, std::int32_t x, std::int32_t y);
void png_fill(gt_output &output, int n, const float *x, const float *y);
void png_points(gt_output &output, int n, const float *x, const float *y);
void gti_pngimage(gt_output &output, const gt_image &image);
void gti_pngmap(const gt_image &image, gt_output &output, gt_bitmap &bitmap, const gt_lut &lut);
void png_base64(gt_output &output, const orbu_png_box *box);
void base64_encode(const std::uint8_t *bytes, std::size_t n, int unit);
void png_image_inquire(int &levels, int &first, int &colour, int &redraw);
std::uint8_t si4_to_ui1(std::int32_t i);
// The raster of an open PNG output (null when none).
orbu_png_raster *png_raster(const gt_output &output);
