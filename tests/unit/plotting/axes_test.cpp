// The tick engine (automatic steps, logarithmic and sexagesimal axes, brief
// offsets), the tick-label texts, and AXIS, RULE, TICKSPACE and BOX.
#include <cmath>
#include <string>
#include <vector>

#include "plotting/commands/axes.h"
#include "plotting/commands/commands.h"
#include "plotting/kernel/primitives.h"
#include "plotting_fixture.h"

namespace {

class AxesTest : public PlottingTest {
protected:
    static inline std::vector<tick_desc> ticks_;
    static void collect(const tick_desc &t, const axis_desc &) { ticks_.push_back(t); }
    static std::vector<double> values(bool major) {
        std::vector<double> v;
        for (const auto &t : ticks_)
            if (t.major == major) v.push_back(t.value);
        return v;
    }
    void ticks(double first, double last, double small, double big, float length, axis_desc axis, bool &error) {
        ticks_.clear();
        plot_at_tick(first, last, small, big, 0, 0, length, axis, collect, error);
    }
    // Segment names of the current directory, in order.
    static std::vector<std::string> segments() {
        std::vector<std::string> names;
        for (orbu_segment *s = orbu_buffers.cw_directory->first_leaf; s; s = s->next) names.push_back(s->name);
        return names;
    }
};

TEST_F(AxesTest, AutomaticDecimalSteps) {
    bool error = false;
    ticks(0, 10, 0, 0, 24, axis_desc{}, error);  // room for 5 labels
    ASSERT_FALSE(error);
    EXPECT_EQ(values(true), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    const auto minor = values(false);
    ASSERT_GE(minor.size(), 3u);
    EXPECT_DOUBLE_EQ(minor[0], 0.5);
    EXPECT_DOUBLE_EQ(minor[2], 1.5);
    EXPECT_FLOAT_EQ(ticks_[1].x, 1.2f);
    // Decreasing: the same ticks in reverse.
    ticks(10, 0, 0, 0, 24, axis_desc{}, error);
    EXPECT_EQ(values(true), (std::vector<double>{10, 8, 6, 4, 2, 0}));
    // Fixed spacings; a tick at rounding noise of zero is exactly 0.
    ticks(-0.3, 0.3, 0.05, 0.1, 24, axis_desc{}, error);
    const auto majors = values(true);
    ASSERT_EQ(majors.size(), 7u);
    EXPECT_EQ(majors[3], 0.0);
}

TEST_F(AxesTest, TickSpacingErrors) {
    bool error = false;
    ticks(0, 10, 0.001, 1, 24, axis_desc{}, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-AXIS,  Too many small ticks"));
    error = false;
    ticks(0, 10, 0, 1, 24, axis_desc{}, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("E-AXIS,  Invalid tick space"));
    error = false;
    ticks(0, 10, 1, 0, 24, axis_desc{}, error);  // automatic major, minor every 1
    EXPECT_FALSE(error);
    EXPECT_EQ(values(false).size(), 5u);
    axis_desc log;
    log.log = true;
    ticks(0, 10, 0, 0, 24, log, error);
    EXPECT_TRUE(said("E-AXIS,  Negative limit on logarithmic axis"));
}

TEST_F(AxesTest, LogarithmicAxes) {
    bool error = false;
    axis_desc log;
    log.log = true;
    // Room for 2 labels over 6 decades: 2-decade steps at 1, 2, 5, 10, 20, 50.
    ticks(1, 1e6, 0, 0, 5 * 0.8f * 0.6f * 2.5f, log, error);
    ASSERT_FALSE(error);
    ASSERT_GE(ticks_.size(), 7u);
    const double expect[] = {1, 2, 5, 10, 20, 50, 100};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(ticks_[std::size_t(i)].value, expect[i]);
    // One decade per label: ticks 1..10 of each decade.
    ticks(1, 1000, 0, 0, 24, log, error);
    EXPECT_EQ(values(true), (std::vector<double>{1, 10, 100, 1000}));
    // Under a decade: linear steps on the log scale.
    ticks(2, 8, 0, 0, 24, log, error);
    ASSERT_FALSE(ticks_.empty());
    EXPECT_NEAR(ticks_.back().x, 24 * (std::log10(ticks_.back().value) - std::log10(2.0)) / std::log10(4.0), 1e-4);
}

TEST_F(AxesTest, SexagesimalStepsAndBriefOffsets) {
    bool error = false;
    axis_desc sexa;
    sexa.sexa = 2;
    ticks(0, 3600, 0, 0, 24, sexa, error);  // one hour, room for 5 labels
    ASSERT_FALSE(error);
    EXPECT_EQ(values(true), (std::vector<double>{0, 1800, 3600}));  // 30-minute steps, 3 minors each
    EXPECT_EQ(values(false), (std::vector<double>{600, 1200, 2400, 3000}));
    bool found = false;
    double offset = 0;
    tick_offset(false, 12.3, 12.8, found, offset);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(offset, 12);
    tick_offset(false, -1, 1, found, offset);
    EXPECT_FALSE(found);
    tick_offset(true, 3600 + 120 + 5, 3600 + 120 + 50, found, offset);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(offset, 3720);
}

TEST_F(AxesTest, LabelTexts) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"1.E+06", "10\\\\U6\\\\D"},     {"2.E+06", "2 10\\\\U6\\\\D"}, {"1.5E-07", "1.5 10\\\\U-7\\\\D"},
        {"-2.E+06", "-2. 10\\\\U6\\\\D"}, {"5.E+00", "5"},               {"1.5E+00", "1.5"},
        {"12.5", "12.5"},
    };
    for (const auto &c : cases) {
        std::string t = c.in;
        int n = int(t.size());
        spanum_to_kurvo(t, n, false);
        EXPECT_EQ(t.substr(0, std::size_t(n)), c.out) << c.in;
    }
    std::string t;
    int n = 0;
    const struct {
        double v;
        int nd, mode;
        bool brief;
        const char *out;
    } sexa[] = {
        {45296.7, 1, 1, false, "12 34 56 \\b.7"},
        {45296.7, 1, 2, false, "12\\uh34\\um56\\us\\b.7"},
        {45296.7, 1, 3, false, "12^34'56`\\b.7"},
        {45296.7, 0, 3, false, "12^34'57`"},
        {30, 0, 3, true, "30`"},
        {30, 0, 3, false, "00^00'30`"},
        {59.96, 1, 3, true, "01'00`\\b.0"},
        {3599.96, 1, 3, false, "1^00'00`\\b.0"},
        {-30, 0, 3, true, "-30`"},
        {5, 9, 1, true, "05 \\b.00000"},
    };
    for (const auto &c : sexa) {
        zun_cflabh(t, c.v, n, c.nd, c.mode, c.brief);
        EXPECT_EQ(t, c.out) << c.v;
        EXPECT_EQ(n, int(t.size()));
    }
    const struct {
        float v;
        const char *out;
    } short_numbers[] = {{0, "0"},         {5, "5"},        {0.5f, "0.5"},      {123.4f, "123"},
                         {1234.5f, "1235"}, {0.00012f, "0.00012"}, {2e6f, "2.00E+06"}, {1e-5f, "1.00E-05"},
                         {1e6f, "1.00E+06"}, {1e-4f, "1.00E-04"}, {-2.5f, "-2.5"}};
    for (const auto &c : short_numbers) {
        conecd(c.v, t, n);
        EXPECT_EQ(t, c.out) << c.v;
    }
}

TEST_F(AxesTest, AxisCommand) {
    ASSERT_TRUE(run("LIMITS 0 10 0 1"));
    ASSERT_TRUE(run("AXIS XL /TICK OUT /LABEL P"));
    ASSERT_TRUE(run("AXIS YR /TICK NONE /LABEL NONE"));
    ASSERT_TRUE(run("AXIS XU /TICK IN 0.5 1 /LABEL O"));
    const struct {
        const char *line, *text;
    } errors[] = {
        {"AXIS ZZ", "E-AXIS,  Invalid argument ZZ"},
        {"AXIS XL /TICK Q", "E-AXIS,  Invalid parameter for /TICK option"},
        {"AXIS XL /LABEL Q", "E-AXIS,  Invalid argument Q"},
        {"AXIS XL /LOG /NOLOG", "E-AXIS,  Conflicting options /LOG and /NOLOG"},
        {"AXIS XL /BRIEF /NOBRIEF", "E-AXIS,  Conflicting options /BRIEF and /NOBRIEF"},
    };
    for (const auto &e : errors) {
        messages_.clear();
        EXPECT_FALSE(run(e.line)) << e.line;
        EXPECT_TRUE(said(e.text)) << e.line;
    }
    messages_.clear();
    EXPECT_TRUE(run("AXIS XL /TICK NONE /LABEL P"));
    EXPECT_TRUE(said("E-AXIS,  Conflicting options : /TICKS None and /LABEL"));
    EXPECT_TRUE(run("AXIS XL /ABSOLUTE"));
    EXPECT_TRUE(said("W-AXIS,  /ABSOLUTE coordinates ignored when no projection"));
}

TEST_F(AxesTest, RuleAndTickspace) {
    ASSERT_TRUE(run("LIMITS 0 10 0 10"));
    // The polylines of the last segment drawn.
    auto last_lines = [] {
        std::vector<std::vector<float>> lines;
        for (orbu_segment_data *d = orbu_buffers.cw_directory->last_leaf->first; d; d = d->next)
            if (d->kind == orbu_kind_polyline) lines.push_back({d->x[0], d->y[0], d->x.back(), d->y.back()});
        return lines;
    };
    ASSERT_TRUE(run("RULE X"));
    auto lines = last_lines();
    EXPECT_EQ(lines.size(), 6u);  // majors 0, 2, ..., 10
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines[0][3] - lines[0][1], 17.0f);
    ASSERT_TRUE(run("RULE Y /MINOR"));
    EXPECT_EQ(last_lines().size(), 15u);  // minors every 0.5 between the majors
    EXPECT_FALSE(run("RULE Z"));
    EXPECT_TRUE(said("E-RULE,  Invalid Arguments. Valid arguments are X or Y."));
    EXPECT_FALSE(run("TICKSPACE 1 2 3"));
    EXPECT_TRUE(said("E-TICKSPACE,  4 arguments required"));
    ASSERT_TRUE(run("TICKSPACE 1 0 1 0"));
    EXPECT_EQ(kurvo_axes.smallx, 1.0);
}

TEST_F(AxesTest, BoxSegmentsAndErrors) {
    ASSERT_TRUE(run("LIMITS 0 10 0 5"));
    ASSERT_TRUE(run("BOX"));
    ASSERT_TRUE(run("BOX N N"));
    ASSERT_TRUE(run("BOX P O N"));
    ASSERT_TRUE(run("BOX P O O"));
    ASSERT_TRUE(run("PENCIL 2"));
    ASSERT_TRUE(run("BOX P O I /LABEL 3 /FILL RED"));
    EXPECT_EQ(kurvo_pen.cpen, 2);
    const auto names = segments();
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(names[4].substr(0, 4), "BACK");
    EXPECT_EQ(names[5].substr(0, 3), "BOX");
    EXPECT_EQ(names[6].substr(0, 5), "LABEL");
    const struct {
        const char *line, *text;
    } errors[] = {
        {"BOX Q", "E-BOX,  Invalid arguments. Should be P/O/N O/P/N I/O/N"},
        {"BOX /BRIEF X /NOBRIEF X", "E-BOX,  X used twice with /BRIEF and /NOBRIEF"},
        {"BOX /BRIEF W", "E-BOX,  /BRIEF argument must be X, Y, or nothing"},
    };
    for (const auto &e : errors) {
        messages_.clear();
        EXPECT_FALSE(run(e.line)) << e.line;
        EXPECT_TRUE(said(e.text)) << e.line;
    }
    EXPECT_TRUE(run("BOX /BRIEF X /NOBRIEF Y"));
    EXPECT_TRUE(run("BOX /ABSOLUTE"));
    EXPECT_TRUE(said("W-BOX,  /ABSOLUTE coordinates ignored when no projection"));
    // A logarithmic axis with a zero limit fails but the other sides are drawn.
    kurvo_kernel.axis_ylog = true;
    kurvo01.user_ymin = 0;
    EXPECT_FALSE(run("BOX"));
    EXPECT_TRUE(said("E-BOX,  Negative limit on logarithmic axis"));
}

} // namespace
