#pragma once
// The interactive device on which the tree is shown (the screen, or an SVG
// file), output files of file devices, and window creation.
#include <string_view>

#include "graphics/outputs/output.h"

struct orbu_directory;

void gtopen(std::string_view device, std::string_view output_name, std::string_view options, bool &error);
void gtclos(bool &error);
void gtnone();
void gtx_reset();
void gtz_open(gt_output &output, bool &error);
void gtz_close(gt_output &output);
// Creates the screen window of an output for a directory.
void create_window(gt_output &output, bool use_position, orbu_directory *directory, bool make_current,
                   bool from_main, bool &error);
