#pragma once
// Redraw of the display tree on its outputs: what is walked (one segment, a
// directory with its subtree, the whole tree), on which outputs, in which
// order (depth layers) and what of each segment is drawn.
#include <string_view>

#include "graphics/tree/records.h"

struct gt_output;

// Mode letters: A append, R rewind, U update, C colour (S and W obsolete).
void gtview(std::string_view mode);
void gtview_sub(gt_output &output, char mode, bool &error);
void gtview_rewind(gt_output &output, orbu_directory *directory);
void gtview_update(orbu_directory *directory, bool &error);
void gtview_color(orbu_directory *directory, bool &error);
void gtview_append(orbu_segment *segment, bool &error);

void win_gtview_work_allwin_recurs(orbu_directory *directory, int mode, bool &error);
void win_gtview_work_1dir(orbu_directory *directory, int mode, bool &error);
void win_gtview_work_allwin_updir(orbu_segment *segment, int mode, bool &error);
void win_gtview_work_allwin_1seg(orbu_directory *directory, orbu_segment *segment, int mode, bool &error);
void gtview_work_recursdir(gt_output &output, orbu_directory *directory, int mode);
void gtview_work_1dir(gt_output &output, orbu_directory *directory, int mode);
void gtview_work_1seg(gt_output &output, orbu_segment *segment, int mode);
void affich_dir(gt_output &output, orbu_directory *directory, int depth);
bool lect_descr(gt_output &output, const orbu_segment &segment, int depth);
void traite_codeop(gt_output &output, orbu_segment &segment);

// Entries of the GTK thread's refresh handlers (under the read lock).
void win_gtview_work_recursdir(orbu_directory *directory, int number, int mode, bool &error);
void win_gtview_work_1seg(orbu_directory *directory, int number, orbu_segment *segment, int mode, bool &error);
