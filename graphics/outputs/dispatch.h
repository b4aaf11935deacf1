#pragma once
// Drawing on outputs: the table of drivers by protocol, and the routines
// that replay segment data on an output through them (pen attributes, dashes
// and widths, moves and lines, points, clipped polylines, images, traces).
#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/outputs/output.h"

struct orbu_segment_data;
struct gt_lut;

// The operations of one protocol's driver, in page units unless said
// otherwise. An empty operation is skipped.
struct gt_driver {
    // Hardcopy file around a drawing (PostScript, SVG, PNG).
    void (*open)(gt_output &output, orbu_directory *directory, bool &error) = nullptr;
    void (*close)(gt_output &output, bool &error) = nullptr;
    void (*move)(gt_output &output, float x, float y) = nullptr;
    void (*draw)(gt_output &output, float x, float y) = nullptr;
    void (*points)(gt_output &output, int n, const float *x, const float *y) = nullptr;
    void (*fill)(gt_output &output, int n, const float *x, const float *y) = nullptr;
    void (*image)(gt_output &output, const gt_image &image) = nullptr;
    // Dash pattern: four piece lengths, in cm (pixels on screens).
    void (*dash)(gt_output &output, bool dashed, const std::array<float, 4> &pieces) = nullptr;
    // Line width: cm for PostScript and SVG, pixels on screens and PNG.
    void (*weight)(gt_output &output, float width) = nullptr;
    void (*colour)(gt_output &output, int red, int green, int blue) = nullptr;
    void (*invert)(gt_output &output) = nullptr;  // the NEGATIVE pen
    void (*trace)(gt_output &output, std::string_view text) = nullptr;
    void (*inquire)(gt_device &device) = nullptr; // image capabilities
    void (*flush_points)(gt_output &output) = nullptr;
    // Applies the output's line attributes (PostScript, PNG) after a segment's.
    void (*hard)(gt_output &output) = nullptr;
};
// Installs a protocol's driver (null: none); returns the previous one.
const gt_driver *gt_driver_install(int protocol, const gt_driver *driver);
const gt_driver *gt_driver_of(int protocol);
// Every protocol back to no driver: for tests.
void gt_drivers_reset_for_tests();
int gt_protocol_of(const gt_output &output);

// Dash patterns of indexes 2 to 8 (four pieces each, cm) and their lengths.
extern const std::array<std::array<float, 4>, 9> orbu_onoff;
extern const std::array<float, 9> orbu_onofflen;
// The five standard line widths (cm) of the weight codes 1 to 5.
extern const std::array<float, 5> orbu_graisse;

// ---- Pen attributes -------------------------------------------------------------
void set_attributs(gt_output &output, int dash, float weight, int colour);
void set_dash(gt_output &output, int dash);
void set_weigh(gt_output &output, float weight);
void set_color(gt_output &output, int colour);
std::int32_t set_weight_pixel(const gt_output &output);
// Sets the output's colour id through a pen colour table (user colours).
void gtx_pen(gt_output &output, int id, const gt_lut &table);

// ---- Lines -----------------------------------------------------------------------------
// Code 3 moves to (x, y), code 2 draws to it.
void gtx_plot(gt_output &output, float x, float y, int code);
void gtx_chopper(gt_output &output, float x1, float y1, float x2, float y2, bool first);
void gtx_weight(gt_output &output, float x1, float y1, float x2, float y2, bool first);
int gtx_clip(const gt_output &output, float x, float y);
void gt_polyl(gt_output &output, const orbu_segment_data &item);
void gti_points(gt_output &output, const orbu_segment_data &item);

// ---- Other items --------------------------------------------------------------------
void gti_image(gt_output &output, const gt_image &image);
void gti_trace(gt_output &output, std::string_view text);
void gti_xforceupdate(gt_output &output);
void protocol_image_inquire(gt_device &device);
