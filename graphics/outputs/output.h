#pragma once
// Outputs: the places where the display tree is shown (a screen window, a
// hardcopy file), the device descriptions they refer to, the table of twenty
// window slots, and the conversions between page units (cm) and pixels.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct qgtk_genv;
struct orbu_directory;
struct gt_image;

// Protocol codes.
inline constexpr int gt_protocol_none = 0;
inline constexpr int gt_protocol_x = 9;
inline constexpr int gt_protocol_postscript = 10;
inline constexpr int gt_protocol_svg = 12;
inline constexpr int gt_protocol_png = 13;
inline constexpr int gt_protocol_count = 14;

inline constexpr int gt_output_slots = 20;

// One kind of output device.
struct gt_device {
    int protocol = 0;
    int index = 0;                    // position in the device names, from 0
    std::string text;                 // a description, not used by the drawing code
    int background = 1;               // 1 white, 0 black
    int init_length1 = -1;
    std::string init1;
    int init_length2 = -1;
    std::string init2;
    int px1 = 0, px2 = 250, py1 = 0, py2 = 200;  // default pixel frame
    float rxy = 1.0f;                 // pixels per cm along y / along x
    float pixel_offset = 0.5f;
    int image_colours = 128;          // colour indexes for images, the blank one included
    int first_image_colour = 0;
    int image_cap3 = -1, image_cap4 = 0;
    bool hardware_weight = true, hardware_dash = true;
    bool cursor = false;
    bool lut_redraw = false;          // images must be redrawn when the colour table changes
};

// A position or size pair: value and unit ("p" pixels, "%" screen percent, "r" ratio).
struct gt_coordinates {
    float x = 0;
    char xunit = ' ';
    float y = 0;
    char yunit = ' ';
};

// A cached image bitmap of a window.
struct gt_bitmap {
    std::array<std::uint16_t *, 3> planes{};
    int nx = 0, ny = 0;
    int x0 = 0, y0 = 0;
    float ax = 0, bx = 0, ay = 0, by = 0;
    const gt_image *image = nullptr;
    gt_bitmap *next = nullptr;
};

// The window part of an output.
struct x_display {
    qgtk_genv *genv = nullptr;
    int user_number = 0;
    bool zoom = false;
    std::string name;
    gt_coordinates size{0, ' ', 0, ' '};
    gt_coordinates position{-1.0f, ' ', -1.0f, ' '};
    int force_update = 0;
    gt_bitmap *first_bitmap = nullptr, *last_bitmap = nullptr;
};

struct gt_output {
    gt_device *device = nullptr;
    x_display window;
    // Hardcopy settings.
    bool encapsulated = false, fast = false, exact = false;
    bool transparent = false, cropped = false, noblank = false;
    bool in_use = false;
    int autorotate = 0, autoscale = -1;
    bool to_file = false;
    int unit = 0;
    bool file_open = false;
    std::string file;
    // Pixel frame and world limits.
    int px1 = 0, px2 = 0, py1 = 0, py2 = 0;
    float gx1 = 0, gx2 = 0, gy1 = 0, gy2 = 0;
    int background = 1;
    bool colour = true;
    // Pen state.
    float dash_phase = 0;
    int dash = 1;
    float weight = 0.015f;
    int colour_id = 1;
    bool restart = false;             // the dash chopper ended inside a gap
    void *driver = nullptr;           // the hardcopy driver's own state
};

// The module of outputs: the current device and output, the slot table
// (slot 0 is the template, never handed out) and the name tables.
struct orbu_protocol_t {
    gt_device cw_device;
    gt_output *cw_output = nullptr;
    std::array<gt_output, gt_output_slots + 1> all_outputs{};
};
extern orbu_protocol_t orbu_protocol;
inline gt_output &null_output() { return orbu_protocol.all_outputs[0]; }

extern const std::array<std::string_view, 10> gt_device_list;
extern const std::array<std::string_view, gt_protocol_count> gt_protocol_list;

// ---- Slots -----------------------------------------------------------------
void get_free_slot_output(gt_output *&output, bool &error);
void get_slot_output_by_genv(const qgtk_genv *genv, gt_output *&output, bool verbose, bool &found, bool &error);
void get_slot_output_by_num(const orbu_directory *directory, int number, gt_output *&output, bool &error);
void free_slot_output_by_genv(const qgtk_genv *genv, bool &error);
void gt_output_reset(gt_output &output);
void x_display_reset(x_display &window);
void gt_bitmap_deallocate(gt_bitmap *&bitmap);
int get_window_usernum(const orbu_directory *directory, int number, bool &error);
int get_window_cnum(const orbu_directory *directory, int usernum, bool &error);

// ---- Devices ---------------------------------------------------------------
void orbu_default(gt_device &device);
// Sets a device up from its name (abbreviations allowed).
void gtx_setup(std::string_view name, gt_device &device, bool &error);

// ---- Conversions -------------------------------------------------------------
void get_scale_awd(const gt_output &output, float &sx, float &sy);
void get_central_pixel_awd(const gt_output &output, float &cx, float &cy);
void get_central_clipping_awd(const gt_output &output, float &wx, float &wy);
void world_to_pixel_r4(const gt_output &output, float x, float y, float &px, float &py);
void world_to_pixel_i4(const gt_output &output, float x, float y, std::int32_t &px, std::int32_t &py);
void pixel_to_world_r4(const gt_output &output, float px, float py, float &x, float &y);
void pixel_to_world_i4(const gt_output &output, std::int32_t px, std::int32_t py, float &x, float &y);
void world_to_pixel_size_r4(const gt_output &output, float width, float height, float &pw, float &ph);
void world_to_pixel_size_i4(const gt_output &output, float width, float height, std::int32_t &pw,
                            std::int32_t &ph);
void pixel_to_world_size_r4(const gt_output &output, float pw, float ph, float &width, float &height);
void pixel_to_world_size_i4(const gt_output &output, std::int32_t pw, std::int32_t ph, float &width,
                            float &height);
// Nearest integer, halves away from zero.
std::int32_t gt_nint(float value);

// Diagnostic printers.
void print_gt_device(const gt_device &device);
void print_gt_output(const gt_output &output);

// Back to the start state: every slot reset and free, the null device.
void orbu_protocol_reset_for_tests();
