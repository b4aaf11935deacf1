#pragma once
// The widget board: the one record through which a dialog's definition and
// its answers cross between the interpreter and the window thread. Every
// reader and writer holds its lock (zib_open_widget_board ...
// zib_close_widget_board); the copy routines below do not take it.
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/dialog.h"

inline constexpr int zib_widget_board_size = 1000;

// Takes the lock and empties the board; the lock stays held until the caller
// closes the board.
void zib_create_widget_board();
// Waits for the lock; returns the number of definitions stored.
int zib_open_widget_board();
void zib_close_widget_board();
// Appends a definition; -1 when 1,000 are stored already (nothing added).
int zib_add_widget_def(const xzun_widget &definition);
// Copy one definition in or out; an index outside the board does nothing.
void zib_set_widget_def(int index, const xzun_widget &definition);
void zib_get_widget_def(int index, xzun_widget &definition);
int zib_widget_def_count();

// The dialog's title, help file and OK command (255 characters kept each).
void zib_set_widget_global_infos(std::string_view title, std::string_view help, std::string_view command);
void zib_get_widget_global_infos(std::string &title, std::string &help, std::string &command);
void zib_set_widget_returned_command(std::string_view text);
void zib_get_widget_returned_command(std::string &text);
void zib_set_widget_returned_code(int code);
int zib_get_widget_returned_code();

// Forgets the board (at exit).
void zib_destroy_widget_board();
void zib_widget_board_reset_for_tests();
