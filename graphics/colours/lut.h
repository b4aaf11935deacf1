#pragma once
// Colour tables: the global image colour table with its LUT% variables, the
// pen colour table of the 16 user colours with LUT%PEN%, the LUT command,
// colour-table files, snapshots kept in segments when tables are static.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "graphics/tree/records.h"
#include "interpreter/variables/descriptor.h"

struct gt_device;
struct gt_output;

struct orbu_plot_t {
    gt_lut gbl_pen;                   // the pen colour table (16 user colours)
    gt_lut gbl_colormap;              // the global image colour table
    std::int32_t lut_mode = 1;        // LUT%MODE: 1 hue, saturation and value lead
    zib_logical lut_static = false;   // LUT%STATIC
    std::int32_t lut_size = 65535;    // LUT%SIZE: colours of image levels
    // Guards the global table between the GTK thread's editor and the rest.
    std::mutex lut_mutex;
};
extern orbu_plot_t orbu_plot;

// ---- Table routines (entries 1 to n of a table) ---------------------------------
void gt_lut_alloc(gt_lut &table, int n, bool &error);
void gt_lut_dealloc(gt_lut &table);
// Copies the six arrays over the entries both tables have.
void gt_lut_copy(const gt_lut &from, gt_lut &to);
void gt_lut_rgb(gt_lut &table, int n, float r1, float r2, float g1, float g2, float b1, float b2);
void gt_lut_color(gt_lut &table, int n);
void gt_lut_bluered(gt_lut &table, int n);
void gt_lut_default(gt_lut &table, int n);
void gt_lut_fromfile(std::string_view name, gt_lut &table, int n, bool &error);
void gt_lut_resample(const gt_lut &in, int nin, gt_lut &out, int nout, bool interpolate);
void gt_lut_revert(gt_lut &table, int n, bool &error);
void gt_lut_list(bool &error);
// Recomputes entries first..last (1-based) of one representation from the other.
void gt_lut_hsv_from_rgb(gt_lut &table, int first, int last);
void gt_lut_rgb_from_hsv(gt_lut &table, int first, int last);
// Entries first..last made consistent from the leading representation
// (lut_mode), clipping the leading values first.
void gt_lut_from_leading(gt_lut &table, int first, int last);
void load_lut(gt_lut &table, bool copy, int n, bool use_default, int ramp, bool &error);
void init_lut(bool &error);
void protocol_loadlut(const gt_device &device, gt_lut &table, bool make_default);

// ---- Segments --------------------------------------------------------------------------
// With the segment open for a moment: a fresh snapshot of the global table
// (static tables) as its colour-table reference, else no reference.
void orbu_relink_segment(orbu_segment *segment, void (*snapshot)(bool &error));
void gt_lut_segdata(bool &error);
void orbu_lut(bool &error);
void gti_lut(gt_output &output, gt_lut &table);

// ---- Commands and the editor ----------------------------------------------------------
void gtl_lutpen(const std::string &line, bool &error);
void gtl_lut(const std::string &line, bool &error);
void edit_lut();
void gt_lut_fromeditor(const float *red, const float *green, const float *blue, int n, bool &error);

// ---- Pens --------------------------------------------------------------------------------
inline constexpr int orbu_pen_count = 16;
void load_pen(gt_output &output, gt_lut &table, bool from_current, bool use_default, bool &error);
void init_pen(bool &error);
void pen_lut(const std::string &line, bool &error);
void gt_penlut_segdata(bool &error);
void orbu_penlut(bool &error);
void gti_penlut(gt_output &output, const orbu_segment_data &item);

// Frees the tables after deleting their variables (exit).
void orbu_lut_release();
// Frees the tables and forgets that the variables exist: for tests.
void orbu_lut_reset_for_tests();
