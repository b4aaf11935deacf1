// The screen side of the graphics library: window environments, the
// segment-tree lock, the hooks into the graphics library and the entry points
// of the screen device.
#include "terminal/screen.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "system/message.h"
#include "terminal/board.h"
#include "terminal/message.h"

namespace {

orbu_screen_hooks hooks;
const orbu_screen_device *device = nullptr;
std::atomic<bool> device_open{false};

// The lock, created on first use.
pthread_rwlock_t tree_lock;
std::once_flag tree_lock_made;
// The thread holding the write lock and how often it took it.
std::atomic<int> writers{0};
pthread_t writer_thread{};
std::atomic<bool> writer_known{false};

std::mutex test_mutex;
std::deque<orbu_cursor_answer> cursor_script;
int screen_width = 0, screen_height = 0;

void make_lock() {
    std::call_once(tree_lock_made, [] { pthread_rwlock_init(&tree_lock, nullptr); });
}

void check_thread(bool from_main, const char *name) {
    if (orbu_called_from_main() != from_main) orbu_c_message(seve.e, "ORBU", "%s: call from wrong thread", name);
}

bool holds_write_lock() {
    return writer_known.load() && pthread_equal(writer_thread, pthread_self());
}

void take_write(bool from_main, const char *name) {
    check_thread(from_main, name);
    make_lock();
    if (holds_write_lock()) {
        // The same thread again: counted, never blocking itself.
        ++writers;
        orbu_c_message(seve.f, "ORBU", "%s: Nested calls", name);
        return;
    }
    pthread_rwlock_wrlock(&tree_lock);
    writer_thread = pthread_self();
    writer_known = true;
    if (++writers > 1) orbu_c_message(seve.f, "ORBU", "%s: Nested calls", name);
}

void give_write(bool from_main, const char *name) {
    check_thread(from_main, name);
    if (!holds_write_lock()) return;
    if (--writers > 0) return;
    writers = 0;
    writer_known = false;
    pthread_rwlock_unlock(&tree_lock);
}

void take_read(bool from_main, const char *name) {
    check_thread(from_main, name);
    make_lock();
    pthread_rwlock_rdlock(&tree_lock);
}

void give_read(bool from_main, const char *name) {
    check_thread(from_main, name);
    make_lock();
    pthread_rwlock_unlock(&tree_lock);
}

void not_available(const char *routine) { orbu_c_message(seve.e, routine, "not available in this build"); }

} // namespace

// ---------------------------------------------------------------- environments

void init_genv(qgtk_genv &genv) {
    genv.window_number = 0;
    genv.point_count = 0;
    genv.destroyed = false;
}

genv_array *c_new_genv_array(int capacity) {
    auto *a = new genv_array;
    a->cells.assign(static_cast<std::size_t>(capacity > 0 ? capacity : 0), nullptr);
    return a;
}

void c_delete_genv_array(genv_array *&array) {
    if (!array) return;
    for (qgtk_genv *g : array->cells)
        if (g) g->array = nullptr;
    delete array;
    array = nullptr;
}

void c_delete_win_genv(genv_array *array, int number) {
    if (!array || number < 0 || number >= array->capacity()) return;
    auto &c = array->cells;
    if (c[static_cast<std::size_t>(number)]) c[static_cast<std::size_t>(number)]->array = nullptr;
    for (int i = number; i + 1 < array->capacity(); ++i) {
        c[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i + 1)];
        if (c[static_cast<std::size_t>(i)]) c[static_cast<std::size_t>(i)]->window_number = i;
    }
    c.back() = nullptr;
}

void c_set_win_genv(genv_array *array, int number, qgtk_genv *genv) {
    if (array && number >= 0 && number < array->capacity()) {
        array->cells[static_cast<std::size_t>(number)] = genv;
        if (genv) {
            genv->array = array;
            genv->window_number = number;
        }
        return;
    }
    orbu_c_message(seve.f, "X", "No more genv for new windows");
    x_destroy_window(genv);
}

qgtk_genv *c_get_win_genv(const genv_array *array, int number) {
    if (!array || number < 0 || number >= array->capacity()) return nullptr;
    return array->cells[static_cast<std::size_t>(number)];
}

void c_set_win_null_genv(genv_array *array, int number) {
    if (!array || number < 0 || number >= array->capacity()) {
        orbu_c_message(seve.e, "X", "Window number error for destroy_window - window %d", number);
        return;
    }
    auto &cell = array->cells[static_cast<std::size_t>(number)];
    if (cell) cell->array = nullptr;
    cell = nullptr;
}

// ---------------------------------------------------------------- lock

bool orbu_called_from_main() {
    // Without a command board the caller is the only thread that draws.
    if (zib_get_master_task_id() == 0) return true;
    return zib_get_current_task_id() == zib_get_master_task_id();
}

void orbu_open_segments_for_writing_from_main() {
    take_write(true, "orbu_open_segments_for_writing_from_main");
}
void orbu_close_segments_for_writing_from_main() {
    give_write(true, "orbu_close_segments_for_writing_from_main");
}
void orbu_open_segments_for_reading_from_main() {
    take_read(true, "orbu_open_segments_for_reading_from_main");
}
void orbu_close_segments_for_reading_from_main() {
    give_read(true, "orbu_close_segments_for_reading_from_main");
}
void orbu_open_segments_for_writing_from_graph() {
    take_write(false, "orbu_open_segments_for_writing_from_graph");
}
void orbu_close_segments_for_writing_from_graph() {
    give_write(false, "orbu_close_segments_for_writing_from_graph");
}
void orbu_open_segments_for_reading_from_graph() {
    take_read(false, "orbu_open_segments_for_reading_from_graph");
}
void orbu_close_segments_for_reading_from_graph() {
    give_read(false, "orbu_close_segments_for_reading_from_graph");
}
int orbu_open_segment_writer() { return writers.load(); }

// ---------------------------------------------------------------- hooks

void orbu_set_screen_hooks(const orbu_screen_hooks &h) { hooks = h; }

int orbu_on_resize(qgtk_genv *genv, int width, int height) {
    if (!genv) return 0;
    const bool changed = genv->width != width || genv->height != height;
    genv->width = width;
    genv->height = height;
    if (!changed || !genv->array) return 0;
    bool error = false;
    if (hooks.on_resize) hooks.on_resize(genv, error);
    return 1;
}

void orbu_on_destroy_genv(qgtk_genv *genv) {
    if (!genv || genv->destroyed) return;
    if (!hooks.destroy_window || !genv->array) return;
    orbu_open_segments_for_writing_from_graph();
    bool error = false;
    hooks.destroy_window(genv->directory, genv->window_number, error);
    orbu_close_segments_for_writing_from_graph();
}

void orbu_refresh_win(void * /*target*/, qgtk_genv *genv, int mode) {
    if (!genv || !genv->array || !hooks.refresh_directory) return;
    orbu_open_segments_for_reading_from_graph();
    bool error = false;
    hooks.refresh_directory(genv->directory, genv->window_number, mode, error);
    orbu_close_segments_for_reading_from_graph();
}

void orbu_refresh(qgtk_genv *genv, int mode) {
    orbu_refresh_win(genv ? static_cast<void *>(genv->directory) : nullptr, genv, mode);
}

void orbu_refresh_segment(orbu_segment *segment, qgtk_genv *genv, int mode) {
    if (!genv || !genv->array || !hooks.refresh_segment) return;
    orbu_open_segments_for_reading_from_graph();
    bool error = false;
    hooks.refresh_segment(genv->directory, genv->window_number, segment, mode, error);
    orbu_close_segments_for_reading_from_graph();
}

void orbu_lens_register(qgtk_genv *main, qgtk_genv *lens) {
    if (!main || !hooks.lens_register) return;
    int result = 1;
    hooks.lens_register(main->directory, main, lens, result);
}

int orbu_lens_limits(qgtk_genv *main, qgtk_genv *lens, int x, int y, float zoom) {
    if (!lens || !lens->array) return 0;
    if (!hooks.lens_limits) return 1;
    int result = 1;
    hooks.lens_limits(main, lens, x, y, zoom, result);
    return result;
}

void orbu_get_dir_name(qgtk_genv *genv, char *buffer, int size) {
    if (!buffer || size <= 0) return;
    std::string path;
    if (genv && genv->directory && hooks.directory_path) hooks.directory_path(genv->directory, path);
    const std::size_t n = std::min(path.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
}

void orbu_lut_fromeditor(const float *red, const float *green, const float *blue, int count) {
    if (!hooks.lut_from_editor) return;
    bool error = false;
    hooks.lut_from_editor(red, green, blue, count, error);
}

// ---------------------------------------------------------------- device

void orbu_set_screen_device(const orbu_screen_device *d) { device = d; }
bool orbu_screen_device_installed() { return device != nullptr; }
bool orbu_screen_open() { return device_open.load(); }

int open_x() {
    if (!device || !device->open_display) {
        not_available("open_x");
        return 0;
    }
    device_open = true;
    return device->open_display();
}

void x_close() {
    device_open = false;
    if (device && device->close_display) device->close_display();
}

void x_flush(int quit) {
    if (!device_open) return;
    if (quit) x_close();
    if (device && device->post_flush) device->post_flush(quit);
    if (device && device->flush_display) device->flush_display();
}

int x_refresh_genv(void *target, int mode, qgtk_genv *genv) {
    if (device_open && device && device->post_refresh && device->post_refresh(target, mode, genv)) return 0;
    return 1;
}

void x_open_window(qgtk_genv *genv, int mode) {
    if (!device) return;
    if (mode == -2 && device->clear_window) device->clear_window(genv);
    if (device->open_window) device->open_window(genv, mode);
}

void x_close_window(qgtk_genv *genv, int mode) {
    if (device && device->close_window) device->close_window(genv, mode);
}

void x_clear(qgtk_genv *genv) {
    if (device_open && device && device->post_clear) device->post_clear(genv);
}

void x_destroy_window(qgtk_genv *genv) {
    if (genv) genv->destroyed = true;
    if (device_open && device && device->post_destroy_window) device->post_destroy_window(genv);
}

void x_destroy_segment(orbu_segment *segment) {
    if (device_open && device && device->post_destroy_segment) return device->post_destroy_segment(segment);
    if (hooks.free_segments) hooks.free_segments(segment);
}

void x_destroy_directory(orbu_directory *directory) {
    if (device_open && device && device->post_destroy_directory)
        return device->post_destroy_directory(directory);
    if (hooks.free_directories) hooks.free_directories(directory);
}

void get_win_pixel_info(const qgtk_genv *genv, int &px1, int &py1, int &px2, int &py2) {
    px1 = 1;
    py1 = genv ? genv->height - 1 : 0;
    px2 = genv ? genv->width - 1 : 0;
    py2 = 1;
}

void x_size(const qgtk_genv *genv, int &width, int &height) {
    width = genv ? genv->width : 0;
    height = genv ? genv->height : 0;
}

void x_screen_size(int &width, int &height) {
    {
        std::lock_guard<std::mutex> g(test_mutex);
        if (screen_width > 0 && screen_height > 0) {
            width = screen_width;
            height = screen_height;
            return;
        }
    }
    if (device && device->screen_size) return device->screen_size(width, height);
    width = height = 0;
    not_available("x_screen_size");
}

void x_curs(qgtk_genv *genv, int mode, int half_width, int half_height, int &x, int &y, char &key) {
    if (!genv) {
        orbu_c_message(seve.e, "x_curs", "Null graphic environment");
        return;
    }
    {
        std::lock_guard<std::mutex> g(test_mutex);
        if (!cursor_script.empty()) {
            const orbu_cursor_answer a = cursor_script.front();
            cursor_script.pop_front();
            x = a.x;
            y = a.y;
            key = a.key;
            return;
        }
    }
    if (device && device->cursor) return device->cursor(genv, mode, half_width, half_height, x, y, key);
    not_available("x_curs");
}

void x_lens(qgtk_genv *genv) {
    if (device && device->lens) return device->lens(genv);
    not_available("x_lens");
}

void x_fill_poly(qgtk_genv *genv, int n, const std::int32_t *x, const std::int32_t *y) {
    if (device && device->fill_poly) device->fill_poly(genv, n, x, y);
}

void *xcolormap_create(const float *red, const float *green, const float *blue, int n, bool make_default) {
    if (device && device->colormap_create) return device->colormap_create(red, green, blue, n, make_default);
    return nullptr;
}

void xcolormap_delete(void *&map) {
    if (map && device && device->colormap_delete) device->colormap_delete(map);
    map = nullptr;
}

int createwindow(int background, qgtk_genv *&genv, std::string_view title, int width, int height,
                 orbu_directory *directory) {
    // Titles are cut to 255 characters.
    const std::string_view t = title.substr(0, std::min<std::size_t>(title.size(), 255));
    if (!device || !device->create_window) {
        not_available("createwindow");
        return 0;
    }
    return device->create_window(background, genv, t, width, height, directory) ? 1 : 0;
}

void createwindow_wait() {
    if (device && device->wait_window) device->wait_window();
}

int reusewindow(qgtk_genv *genv, std::string_view title, int width, int height, orbu_directory *directory) {
    const std::string_view t = title.substr(0, std::min<std::size_t>(title.size(), 255));
    if (!device || !device->reuse_window) {
        not_available("reusewindow");
        return 0;
    }
    return device->reuse_window(genv, t, width, height, directory) ? 1 : 0;
}

void create_edit_lut_window() {
    if (device && device->edit_lut) device->edit_lut();
}

void x_affiche_image(qgtk_genv *genv, const std::uint16_t *indexes, int x, int y, int width, int height,
                     void *colormap) {
    if (device && device->draw_image) device->draw_image(genv, indexes, x, y, width, height, colormap);
}

void x_draw_rgb(qgtk_genv *genv, const std::uint16_t *red, const std::uint16_t *green, const std::uint16_t *blue,
                int x, int y, int width, int height) {
    if (device && device->draw_rgb) device->draw_rgb(genv, red, green, blue, x, y, width, height);
}

void x_refresh_window(qgtk_genv *genv, int mode) {
    if (device_open && device && device->refresh_window) device->refresh_window(genv, mode);
}

void x_move_window(qgtk_genv *genv, int x, int y) {
    if (device && device->move_window) device->move_window(genv, x, y);
}

void x_corner(qgtk_genv *genv, int corner) {
    if (!genv || corner < 1 || corner > 9) return;
    int W = 0, H = 0;
    x_screen_size(W, H);
    const int w = genv->width, h = genv->height;
    const int xs[3] = {0, (W - w) / 2, W - w}, ys[3] = {H - h, (H - h) / 2, 0};
    const int c = corner - 1;
    x_move_window(genv, xs[c % 3], ys[c / 3]);
}

void x_resize_window(qgtk_genv *genv, int width, int height) {
    if (device && device->resize_window) device->resize_window(genv, width, height);
}

void x_clal(qgtk_genv *genv) {
    if (device && device->raise_window) device->raise_window(genv);
}

void x_clpl(qgtk_genv *genv) {
    if (device && device->lower_window) device->lower_window(genv);
}

// ---------------------------------------------------------------- tests

void orbu_set_cursor_script_for_tests(std::vector<orbu_cursor_answer> answers) {
    std::lock_guard<std::mutex> g(test_mutex);
    cursor_script.assign(answers.begin(), answers.end());
}

void orbu_set_screen_size_for_tests(int width, int height) {
    std::lock_guard<std::mutex> g(test_mutex);
    screen_width = width;
    screen_height = height;
}

void orbu_screen_reset_for_tests() {
    {
        std::lock_guard<std::mutex> g(test_mutex);
        cursor_script.clear();
        screen_width = screen_height = 0;
    }
    hooks = orbu_screen_hooks{};
    device = nullptr;
    device_open = false;
}
