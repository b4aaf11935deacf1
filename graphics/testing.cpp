// Test facilities of the graphics library.
#include "graphics/testing.h"

#include <cstdio>
#include <fstream>

#include "graphics/colours/lut.h"
#include "graphics/commands/orbul.h"
#include "graphics/tree/image.h"
#include "graphics/tree/tree.h"
#include "terminal/screen.h"

void orbu_reset_for_tests() {
    orbu_tree_reset_for_tests();
    orbu_images_reset_for_tests();
    orbu_lut_reset_for_tests();
    orbu_forget_variables();
    orbu_protocol_reset_for_tests();
    gt_drivers_reset_for_tests();
    orbu_screen_reset_for_tests();
}

namespace {
gt_recorder recorder;

std::string num(float v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", static_cast<double>(v));
    return t;
}
void log(std::string s) { recorder.calls.push_back(std::move(s)); }

void r_open(gt_output &o, orbu_directory *, bool &error) {
    log("open " + o.file);
    recorder.opened = o;
    recorder.opened.window = x_display{};
    if (recorder.fail_open) {
        error = true;
        return;
    }
    if (recorder.write_files && o.to_file) std::ofstream(o.file) << "recorded hardcopy\n";
}
void r_close(gt_output &, bool &) { log("close"); }
void r_move(gt_output &, float x, float y) { log("move " + num(x) + " " + num(y)); }
void r_draw(gt_output &, float x, float y) { log("draw " + num(x) + " " + num(y)); }
void r_points(gt_output &, int n, const float *, const float *) { log("points " + std::to_string(n)); }
void r_fill(gt_output &, int n, const float *x, const float *y) {
    std::string s = "fill " + std::to_string(n);
    for (int i = 0; i < n && i < 8; ++i) s += " " + num(x[i]) + "," + num(y[i]);
    log(s);
}
void r_image(gt_output &, const gt_image &im) {
    log("image " + std::to_string(im.planes[0].nx) + " " + std::to_string(im.planes[0].ny) + " " +
        std::to_string(im.scaling));
}
void r_dash(gt_output &, bool dashed, const std::array<float, 4> &p) {
    log("dash " + std::string(dashed ? "1" : "0") + " " + num(p[0]) + " " + num(p[1]) + " " + num(p[2]) + " " +
        num(p[3]));
}
void r_weight(gt_output &, float w) { log("weight " + num(w)); }
void r_colour(gt_output &, int r, int g, int b) {
    log("colour " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
}
void r_invert(gt_output &) { log("invert"); }
void r_trace(gt_output &, std::string_view t) { log("trace " + std::string(t)); }
void r_inquire(gt_device &) { log("inquire"); }
void r_flush(gt_output &) { log("flush"); }
void r_hard(gt_output &) { log("hard"); }

const gt_driver recording_driver = [] {
    gt_driver d;
    d.open = r_open;
    d.close = r_close;
    d.move = r_move;
    d.draw = r_draw;
    d.points = r_points;
    d.fill = r_fill;
    d.image = r_image;
    d.dash = r_dash;
    d.weight = r_weight;
    d.colour = r_colour;
    d.invert = r_invert;
    d.trace = r_trace;
    d.inquire = r_inquire;
    d.flush_points = r_flush;
    d.hard = r_hard;
    return d;
}();
} // namespace

gt_recorder &gt_recording() { return recorder; }

void gt_recorder::install(int protocol) { gt_driver_install(protocol, &recording_driver); }

std::vector<std::string> gt_recorder::matching(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        if (c.starts_with(prefix)) out.push_back(c);
    return out;
}
