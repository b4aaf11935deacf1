#pragma once
// The interactive device on which the tree is shown (the screen, or an SVG
// file), output files of file devices, and window creation.
#include <string>
#include <string_view>

#include "graphics/outputs/output.h"

struct orbu_directory;

void gtopen(std::string_view device, std::string_view output_name, std::string_view options, bool &error);
void gtclos(bool &error);
void gtnone();
void gtx_reset();
void gtz_open(gt_output &output, bool &error);
void gtz_close(gt_output &output);
// Creates the screen window of an output for a directory (or adopts the
// window the output already has), under the write lock of the interpreter
// thread (from_main) or of the GTK thread.
void create_window(gt_output &output, bool use_position, orbu_directory *directory, bool make_current,
                   bool from_main, bool &error);
// The smallest window number, 1 to 5, the directory does not use.
int create_window_number(const orbu_directory *directory, bool &error);
// Gives a top directory a new window from a window description.
void orbu_mkdir_topwindow(orbu_directory *directory, const x_display &description, bool &error);
// A window argument: ZOOM (or an abbreviation) for the zoom window, else a
// window number; the internal number, -1 when there is none.
int get_window_cnum_byname(const orbu_directory *directory, std::string_view caller, const std::string &line,
                           int option, int argument, bool &error);
