#pragma once
// The records of the display tree: directories (inner nodes), segments
// (leaves) and the chained drawing data of a segment, with the colour tables
// and images those data hold. Positions are page coordinates in centimetres.
//
// The records are linked by plain pointers and freed by the tree's own
// routines (orbu_deldirectories, orbu_delsegments): a record that leaves the
// tree while a window may still draw it is handed to the GTK thread, which
// frees it after its repaints.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/variables/descriptor.h"

struct qgtk_genv;
struct genv_array;
struct gt_image;

inline constexpr int orbu_name_width = 32;     // directory and segment names
inline constexpr int orbu_path_width = 128;    // paths in commands and ORBU%PWD
inline constexpr int orbu_max_windows = 5;     // windows of one directory
inline constexpr int orbu_max_depth = 40;      // drawing layers
inline constexpr int orbu_polyline_size = 4096;

// Kinds of segment data.
inline constexpr int orbu_kind_points = -1;
inline constexpr int orbu_kind_polyline = -2;
inline constexpr int orbu_kind_image = -3;
inline constexpr int orbu_kind_hpolygon = -4;
inline constexpr int orbu_kind_vpolygon = -5;
inline constexpr int orbu_kind_penlut = -6;
inline constexpr int orbu_kind_lut = -7;

// Redraw codes (a positive code draws one depth only).
inline constexpr int orbu_mode_append = -1;
inline constexpr int orbu_mode_rewind = 0;
inline constexpr int orbu_mode_update = -2;
inline constexpr int orbu_mode_color = -7;

// The colour id of the foreground pen.
inline constexpr int orbu_foreground = 144;

// A bounding box; the empty box of a page is (width, 0, height, 0).
struct orbu_box {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
inline orbu_box orbu_empty_box(float width, float height) { return {width, 0, height, 0}; }

// The plotting library's state kept with a directory: its user limits and
// scales, its two logarithmic-axis flags, four further reals of its state,
// and the directory's page limits (0, width, 0, height).
struct orbu_kurvo_values {
    std::array<double, 8> limits{};
    std::array<zib_logical, 2> logs{};
    std::array<float, 4> state{};
    std::array<float, 4> page{};
};
// The plotting library's exchange routine: code 1 fills the values from its
// state, -1 restores its state from them, 0 resets it.
using orbu_kurvo_routine = void (*)(int code, orbu_kurvo_values &values);

// Pen attributes of a segment.
struct orbu_attributes {
    int dash = 1;           // 1 solid, 2 to 8 patterns
    float weight = 0.015f;  // line width in cm
    int colour = orbu_foreground;
    int depth = 1;          // 1 to 40
};

// A colour table: red, green and blue (0 to 1) and hue (degrees),
// saturation and value (0 to 1), entry k at index k - 1.
struct gt_lut {
    int size = 0;
    void *screen_map = nullptr;  // the screen's colour map made from the table
    std::vector<float> red, green, blue, hue, saturation, value;
};

struct orbu_segment;
struct orbu_directory;

// One drawing operation of a segment.
struct orbu_segment_data {
    int kind = 0;
    int count = 0;
    std::vector<float> x, y;          // kinds -1, -2, -4, -5
    gt_lut *lut_ref = nullptr;        // the segment's colour table when the element was made
    gt_lut lut;                       // kinds -6, -7
    gt_image *image = nullptr;        // kind -3, owned
    orbu_segment_data *next = nullptr;
};

struct orbu_segment {
    std::string name;                 // upper case, NAME:n
    orbu_box extent;
    bool visible = true;
    orbu_attributes attr;
    gt_lut *lut_ref = nullptr;        // null with dynamic colour tables
    orbu_segment_data *first = nullptr;
    orbu_directory *father = nullptr;
    orbu_segment *next = nullptr;
};

struct orbu_directory {
    std::string name;                 // upper case; "<" for the root
    orbu_box extent;
    bool visible = true;
    float page_x = 0, page_y = 0;     // the physical page in cm
    orbu_kurvo_values values;
    int current_window = 0;
    int window_count = 0;
    qgtk_genv *current_genv = nullptr;
    genv_array *genvs = nullptr;
    orbu_directory *ancestor = nullptr;
    orbu_directory *father = nullptr;
    orbu_directory *brother = nullptr;
    orbu_directory *first_son = nullptr, *last_son = nullptr;
    orbu_segment *first_leaf = nullptr, *last_leaf = nullptr;
    int leaf_counter = 0;
};
