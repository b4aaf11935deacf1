#pragma once
// The screen side of the graphics library, toolkit-free: the window
// environments and the arrays of them that display-tree directories hold,
// the read/write lock that guards the display tree between the interpreter
// thread and the GTK thread, the thread test, and the entry points through
// which the graphics library reaches the screen device.
//
// The terminal layer does not link the graphics library: what it must call
// there (freeing records, redraws, window bookkeeping, the lens, the colour
// editor) goes through the hook table the graphics library registers when
// it starts (orbu_set_screen_hooks).
//
// The screen device itself (its operations and the drawing event queue) is
// installed by the GTK device (orbu_set_screen_device); until then the device
// cannot be opened and the entry points act as on a closed device.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct orbu_directory;
struct orbu_segment;
struct genv_array;

// One screen window.
struct qgtk_genv {
    int background = 1;              // non-zero: white background
    int width = 0, height = 0;       // drawing area in pixels
    genv_array *array = nullptr;     // the directory's array holding it; null while detached
    int window_number = 0;           // its index in that array
    orbu_directory *directory = nullptr;
    bool destroyed = false;
    std::array<std::array<std::int32_t, 2>, 1024> points{}; // polyline buffer of the GTK thread
    int point_count = 0;
    void *device = nullptr;          // the screen device's own part
};
void init_genv(qgtk_genv &genv);

// The windows of one directory, by number from 0.
struct genv_array {
    std::vector<qgtk_genv *> cells;
    int capacity() const { return static_cast<int>(cells.size()); }
};
genv_array *c_new_genv_array(int capacity);
void c_delete_genv_array(genv_array *&array);
void c_delete_win_genv(genv_array *array, int number);
void c_set_win_genv(genv_array *array, int number, qgtk_genv *genv);
qgtk_genv *c_get_win_genv(const genv_array *array, int number);
void c_set_win_null_genv(genv_array *array, int number);

// ---- Thread test and the segment-tree lock ---------------------------------
// True when the caller runs in the interpreter's thread.
bool orbu_called_from_main();

void orbu_open_segments_for_writing_from_main();
void orbu_close_segments_for_writing_from_main();
void orbu_open_segments_for_reading_from_main();
void orbu_close_segments_for_reading_from_main();
void orbu_open_segments_for_writing_from_graph();
void orbu_close_segments_for_writing_from_graph();
void orbu_open_segments_for_reading_from_graph();
void orbu_close_segments_for_reading_from_graph();
int orbu_open_segment_writer();

// Scopes over the lock, for the interpreter thread.
class orbu_tree_write_lock {
public:
    orbu_tree_write_lock() { orbu_open_segments_for_writing_from_main(); }
    ~orbu_tree_write_lock() { release(); }
    void release() {
        if (held_) orbu_close_segments_for_writing_from_main();
        held_ = false;
    }
    orbu_tree_write_lock(const orbu_tree_write_lock &) = delete;
    orbu_tree_write_lock &operator=(const orbu_tree_write_lock &) = delete;
private:
    bool held_ = true;
};
class orbu_tree_read_lock {
public:
    orbu_tree_read_lock() { orbu_open_segments_for_reading_from_main(); }
    ~orbu_tree_read_lock() { release(); }
    void release() {
        if (held_) orbu_close_segments_for_reading_from_main();
        held_ = false;
    }
    orbu_tree_read_lock(const orbu_tree_read_lock &) = delete;
    orbu_tree_read_lock &operator=(const orbu_tree_read_lock &) = delete;
private:
    bool held_ = true;
};

// ---- Hooks into the graphics library ----------------------------------------
struct orbu_screen_hooks {
    void (*free_segments)(orbu_segment *first) = nullptr;
    void (*free_directories)(orbu_directory *first) = nullptr;
    void (*on_resize)(qgtk_genv *genv, bool &error) = nullptr;
    void (*destroy_window)(orbu_directory *directory, int number, bool &error) = nullptr;
    void (*refresh_directory)(orbu_directory *directory, int number, int mode, bool &error) = nullptr;
    void (*refresh_segment)(orbu_directory *directory, int number, orbu_segment *segment, int mode,
                            bool &error) = nullptr;
    void (*lens_register)(orbu_directory *directory, qgtk_genv *main, qgtk_genv *lens, int &result) = nullptr;
    void (*lens_limits)(qgtk_genv *main, qgtk_genv *lens, int x, int y, float zoom, int &result) = nullptr;
    void (*directory_path)(const orbu_directory *directory, std::string &path) = nullptr;
    void (*lut_from_editor)(const float *red, const float *green, const float *blue, int count,
                            bool &error) = nullptr;
};
void orbu_set_screen_hooks(const orbu_screen_hooks &hooks);

// ---- Callbacks of the GTK side (called in the GTK thread) --------------------
int orbu_on_resize(qgtk_genv *genv, int width, int height);
void orbu_on_destroy_genv(qgtk_genv *genv);
void orbu_refresh_win(void *target, qgtk_genv *genv, int mode);
void orbu_refresh(qgtk_genv *genv, int mode);
void orbu_refresh_segment(orbu_segment *segment, qgtk_genv *genv, int mode);
void orbu_lens_register(qgtk_genv *main, qgtk_genv *lens);
int orbu_lens_limits(qgtk_genv *main, qgtk_genv *lens, int x, int y, float zoom);
void orbu_get_dir_name(qgtk_genv *genv, char *buffer, int size);
void orbu_lut_fromeditor(const float *red, const float *green, const float *blue, int count);

// ---- The screen device ---------------------------------------------------------
// What the GTK device installs: the operations the entry points below use.
// An empty operation is skipped.
struct orbu_screen_device {
    int (*open_display)() = nullptr;                      // 1 when the display is usable
    void (*close_display)() = nullptr;
    void (*flush_display)() = nullptr;
    void (*clear_window)(qgtk_genv *genv) = nullptr;
    void (*open_window)(qgtk_genv *genv, int mode) = nullptr;
    void (*close_window)(qgtk_genv *genv, int mode) = nullptr;
    bool (*post_refresh)(void *target, int mode, qgtk_genv *genv) = nullptr; // false: nothing posted
    void (*post_clear)(qgtk_genv *genv) = nullptr;
    void (*post_destroy_window)(qgtk_genv *genv) = nullptr;
    void (*post_destroy_segment)(orbu_segment *segment) = nullptr;
    void (*post_destroy_directory)(orbu_directory *directory) = nullptr;
    void (*post_flush)(int quit) = nullptr;
    void (*cursor)(qgtk_genv *genv, int mode, int half_width, int half_height, int &x, int &y,
                   char &key) = nullptr;
    void (*lens)(qgtk_genv *genv) = nullptr;
    void (*fill_poly)(qgtk_genv *genv, int n, const std::int32_t *x, const std::int32_t *y) = nullptr;
    void *(*colormap_create)(const float *red, const float *green, const float *blue, int n,
                             bool make_default) = nullptr;
    void (*colormap_delete)(void *map) = nullptr;
    void (*screen_size)(int &width, int &height) = nullptr;
    bool (*create_window)(int background, qgtk_genv *&genv, std::string_view title, int width, int height,
                          orbu_directory *directory) = nullptr;
    void (*wait_window)() = nullptr;  // returns when the new window is shown
    bool (*reuse_window)(qgtk_genv *genv, std::string_view title, int width, int height,
                         orbu_directory *directory) = nullptr;
    void (*edit_lut)() = nullptr;
    void (*raise_window)(qgtk_genv *genv) = nullptr;
    void (*lower_window)(qgtk_genv *genv) = nullptr;
    void (*draw_image)(qgtk_genv *genv, const std::uint16_t *indexes, int x, int y, int width, int height,
                       void *colormap) = nullptr;
    void (*draw_rgb)(qgtk_genv *genv, const std::uint16_t *red, const std::uint16_t *green,
                     const std::uint16_t *blue, int x, int y, int width, int height) = nullptr;
    void (*refresh_window)(qgtk_genv *genv, int mode) = nullptr;
    void (*move_window)(qgtk_genv *genv, int x, int y) = nullptr;
    void (*resize_window)(qgtk_genv *genv, int width, int height) = nullptr;
};
void orbu_set_screen_device(const orbu_screen_device *device);
bool orbu_screen_device_installed();

// Entry points. A window is named by its environment.
int open_x();
void x_close();
bool orbu_screen_open();
void x_flush(int quit);
int x_refresh_genv(void *target, int mode, qgtk_genv *genv);
void x_open_window(qgtk_genv *genv, int mode);
void x_close_window(qgtk_genv *genv, int mode);
void x_clear(qgtk_genv *genv);
void x_destroy_window(qgtk_genv *genv);
void x_destroy_segment(orbu_segment *segment);
void x_destroy_directory(orbu_directory *directory);
void get_win_pixel_info(const qgtk_genv *genv, int &px1, int &py1, int &px2, int &py2);
void x_size(const qgtk_genv *genv, int &width, int &height);
void x_screen_size(int &width, int &height);
void x_curs(qgtk_genv *genv, int mode, int half_width, int half_height, int &x, int &y, char &key);
void x_lens(qgtk_genv *genv);
void x_fill_poly(qgtk_genv *genv, int n, const std::int32_t *x, const std::int32_t *y);
void *xcolormap_create(const float *red, const float *green, const float *blue, int n, bool make_default);
void xcolormap_delete(void *&map);
int createwindow(int background, qgtk_genv *&genv, std::string_view title, int width, int height,
                 orbu_directory *directory);
void createwindow_wait();
int reusewindow(qgtk_genv *genv, std::string_view title, int width, int height, orbu_directory *directory);
void create_edit_lut_window();
// An indexed image (16-bit colour indexes, first dimension along columns)
// drawn with a colour map, or an RGB image of three planes.
void x_affiche_image(qgtk_genv *genv, const std::uint16_t *indexes, int x, int y, int width, int height,
                     void *colormap);
void x_draw_rgb(qgtk_genv *genv, const std::uint16_t *red, const std::uint16_t *green, const std::uint16_t *blue,
                int x, int y, int width, int height);
// A repaint of one window (REFRESH of a window).
void x_refresh_window(qgtk_genv *genv, int mode);
// Moves a window to one of the nine screen positions (1 bottom left, 5
// centre, 9 top right).
void x_corner(qgtk_genv *genv, int corner);
// Moves a window to a screen position, or resizes it.
void x_move_window(qgtk_genv *genv, int x, int y);
void x_resize_window(qgtk_genv *genv, int width, int height);
// Raises (x_clal) or lowers (x_clpl) a window among the others.
void x_clal(qgtk_genv *genv);
void x_clpl(qgtk_genv *genv);

// ---- Test hooks -----------------------------------------------------------------
// Cursor answers for x_curs: each call takes the next (pixel x, pixel y, key).
struct orbu_cursor_answer {
    int x = 0, y = 0;
    char key = ' ';
};
void orbu_set_cursor_script_for_tests(std::vector<orbu_cursor_answer> answers);
// The screen size x_screen_size reports (0 by 0: no answer set).
void orbu_set_screen_size_for_tests(int width, int height);
// Lock, hooks, device and test answers back to their start state.
void orbu_screen_reset_for_tests();
