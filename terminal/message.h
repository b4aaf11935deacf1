#pragma once
// Message routines of the terminal layer: the core support library's (used
// by the command board) and the widget layer's, each under its own id.

// Sets the id under which qcore_c_message writes (the plotting library's
// package initialisation passes its own id).
void qcore_c_message_set_id(int id);
void qcore_c_message(int kind, const char *routine, const char *format, ...) __attribute__((format(printf, 3, 4)));

void qgui_c_message_set_id(int id);
void qgui_c_message(int kind, const char *routine, const char *format, ...) __attribute__((format(printf, 3, 4)));

// The screen side's messages under the graphics library's id (set by the
// plotting library's start-up).
void orbu_c_message_set_id(int id);
void orbu_c_message(int kind, const char *routine, const char *format, ...) __attribute__((format(printf, 3, 4)));
