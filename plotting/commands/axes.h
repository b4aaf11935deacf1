#pragma once
// The tick engine shared by AXIS, RULE and BOX: one axis description, the
// placement of its major and minor ticks, and the tick actions (mark, label,
// rule); the tick-label number formats.
#include <string>
#include <string_view>

struct axis_desc {
    bool tick = true;
    bool label = true;
    double angle = 0;        // radians
    bool log = false;
    bool clock = true;       // ticks and labels on the positive side of the normal
    int orient = 1;          // 1 parallel, 0 orthogonal from the axis, 2 orthogonal to the axis
    float label_factor = 1;  // 1 ticks in or none, -2 ticks out
    int sexa = 0;            // 0 decimal, 1 blanks, 2 hours, 3 degrees
    int ndecim = 0;
    bool brief = false;
    bool expo = false;
    float rule_length = 0;
    bool rule_major = true;
    bool rule_horizontal = false;
};

struct tick_desc {
    bool major = false;
    float x = 0, y = 0;
    double value = 0;
    bool offset_known = false;
    double offset = 0;
};

using tick_action = void (*)(const tick_desc &, const axis_desc &);

void plot_axis(double first, double last, double small, double big, float x, float y, float length, axis_desc &axis,
               bool &error);
void plot_at_tick(double first, double last, double small, double big, float x, float y, float length,
                  axis_desc &axis, tick_action action, bool &error);
void plot_tickmark(const tick_desc &tick, const axis_desc &axis);
void plot_ticklabel(const tick_desc &tick, const axis_desc &axis);
void plot_rulexy(const tick_desc &tick, const axis_desc &axis);
void tick_offset(bool sexa, double first, double last, bool &found, double &offset);

// The message routine name of the command running the engine (AXIS, BOX, RULE).
void axis_set_routine(std::string_view routine);

// Tick-label texts.
void spanum_to_kurvo(std::string &text, int &length, bool expo, int capacity = 30);
void zun_cflabh(std::string &text, double value, int &length, int ndecim, int mode, bool brief);
void gwrite(float value, float y, float x);

// Values of an axis's two ends from the user limits in an angle unit
// (1 seconds, 2 minutes, 3 degrees, 4 radians).
double axis_unit_factor(int unit);
