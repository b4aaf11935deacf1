#pragma once
// The line editor's command history: a ring of the lines typed, browsed with
// a prefix search, kept across runs in a history file (oldest line first, at
// most 1,000 lines).
#include <string>
#include <string_view>

// Sets the history file (at most 1,023 characters; empty: no file).
void qkbd_f_histo_set_filename(std::string_view name);
void qkbd_histo_load();
void qkbd_histo_save();
// Stores an accepted line (without its leading blanks; an empty one is not stored).
void qkbd_histo_push(std::string_view line);
// Replace the editor's line by the previous or next entry.
void qkbd_histo_prev(std::string &line);
void qkbd_histo_next(std::string &line);
// Ends browsing (after an edit of the line).
void qkbd_histo_reset();
void qkbd_histo_enable();
void qkbd_histo_disable();

void qkbd_histo_reset_for_tests();
