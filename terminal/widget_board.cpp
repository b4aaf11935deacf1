// The widget board: a dialog's definitions and answers between the
// interpreter and the window thread.
#include "terminal/widget_board.h"

#include <cstring>

#include "terminal/board.h"

namespace {

struct zib_widget_board {
    char title[256] = {};
    char help[256] = {};
    char command[256] = {};
    int32_t code = 0;
    int32_t count = 0;
    xzun_widget definitions[zib_widget_board_size];
};

zib_widget_board board_record; // static storage: zero-filled

zib_widget_board &wboard() { return board_record; }

std::string text_of(const char *field, std::size_t size) { return std::string(field, strnlen(field, size)); }

} // namespace

void zib_create_widget_board() {
    zib_lock_widget_board();
    wboard().count = 0;
}

int zib_open_widget_board() {
    zib_lock_widget_board();
    return wboard().count;
}

void zib_close_widget_board() { zib_unlock_widget_board(); }

int zib_add_widget_def(const xzun_widget &definition) {
    zib_widget_board &b = wboard();
    if (b.count >= zib_widget_board_size) return -1;
    std::memcpy(&b.definitions[b.count], &definition, sizeof definition);
    ++b.count;
    return 0;
}

void zib_set_widget_def(int index, const xzun_widget &definition) {
    if (index < 0 || index >= zib_widget_board_size) return;
    std::memcpy(&wboard().definitions[index], &definition, sizeof definition);
}

void zib_get_widget_def(int index, xzun_widget &definition) {
    if (index < 0 || index >= zib_widget_board_size) return;
    std::memcpy(&definition, &wboard().definitions[index], sizeof definition);
}

int zib_widget_def_count() { return wboard().count; }

void zib_set_widget_global_infos(std::string_view title, std::string_view help, std::string_view command) {
    zib_widget_board &b = wboard();
    zib_copy_c_text(b.title, sizeof b.title, title);
    zib_copy_c_text(b.help, sizeof b.help, help);
    zib_copy_c_text(b.command, sizeof b.command, command);
}

void zib_get_widget_global_infos(std::string &title, std::string &help, std::string &command) {
    const zib_widget_board &b = wboard();
    title = text_of(b.title, sizeof b.title);
    help = text_of(b.help, sizeof b.help);
    command = text_of(b.command, sizeof b.command);
}

void zib_set_widget_returned_command(std::string_view text) {
    zib_copy_c_text(wboard().command, sizeof wboard().command, text);
}

void zib_get_widget_returned_command(std::string &text) { text = text_of(wboard().command, sizeof wboard().command); }

void zib_set_widget_returned_code(int code) { wboard().code = code; }

int zib_get_widget_returned_code() { return wboard().code; }

void zib_destroy_widget_board() { wboard().count = 0; }

void zib_widget_board_reset_for_tests() { std::memset(static_cast<void *>(&wboard()), 0, sizeof(zib_widget_board)); }
