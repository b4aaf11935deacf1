#pragma once
// Clipping windows of outputs, the pixel box of screen windows, the page
// rectangle a window shows, and the graphic cursor.
#include "graphics/outputs/output.h"

void gtwindow(gt_output &output, float x1, float x2, float y1, float y2);
void sp_gtwindow(gt_output &output, float x1, float x2, float y1, float y2);
void sub_gtwindow(gt_output &output, float x1, float x2, float y1, float y2, bool redraw, bool &error);
void on_resize(qgtk_genv *genv, bool &error);
void gtx_truncate(const gt_output &output, float &x, float &y);
void gtg_screen(float &x1, float &x2, float &y1, float &y2);
void gtg_screen_sub(const gt_output &output, float &x1, float &x2, float &y1, float &y2);
bool gtg_curs();
bool gtg_curs_sub(const gt_device &device);
void gtcurs(float &x, float &y, char &key, bool &error);
void gicurs(float &x, float &y, float width, float height, char &key, bool &error);
// The cursor with a rectangle of that size (page units) in an output's window.
void gicurs_sub(gt_output &output, float &x, float &y, float width, float height, char &key, bool &error);
void gti_clear(gt_output &output);
