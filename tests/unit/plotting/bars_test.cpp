// ERRORBAR, HISTOGRAM and ARROW: what they draw, in which segments, and
// their refusals.
#include <cmath>
#include <string>
#include <vector>

#include "plotting/commands/commands.h"
#include "plotting/kernel/pens.h"
#include "plotting/kernel/primitives.h"
#include "plotting_fixture.h"

namespace {

class BarsTest : public PlottingTest {
protected:
    void SetUp() override {
        PlottingTest::SetUp();
        ASSERT_TRUE(run("LIMITS 0 4 0 10"));
    }
    // The polylines of the segments whose names start with prefix.
    static std::vector<element> lines_of(std::string_view prefix) {
        std::vector<element> out;
        for (orbu_segment *s = orbu_buffers.cw_directory->first_leaf; s; s = s->next)
            if (s->name.rfind(prefix, 0) == 0)
                for (orbu_segment_data *d = s->first; d; d = d->next)
                    if (d->kind == orbu_kind_polyline) out.push_back({d->kind, d->x, d->y});
        return out;
    }
    static int segments_named(std::string_view prefix) {
        int n = 0;
        for (orbu_segment *s = orbu_buffers.cw_directory->first_leaf; s; s = s->next)
            n += s->name.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(BarsTest, ErrorBarsAndTheirTicks) {
    ASSERT_TRUE(run("ZIB\\DEFINE DOUBLE A[3] B[3] E[3]"));
    ASSERT_TRUE(run("LET A 1 2 3"));
    ASSERT_TRUE(run("LET B 2 4 6"));
    ASSERT_TRUE(run("LET E 1 0 1"));
    ASSERT_TRUE(run("ERRORBAR Y A B E"));
    const auto lines = lines_of("ERRORBAR");
    ASSERT_FALSE(lines.empty());
    // The first bar runs from y = 1 to y = 3 at x = 1 (page 10, 2.5 + 1.7, 2.5 + 5.1).
    EXPECT_FLOAT_EQ(lines[0].x[0], 10.0f);
    EXPECT_FLOAT_EQ(lines[0].y.front(), 4.2f);
    EXPECT_FLOAT_EQ(lines[0].y.back(), 7.6f);
    ASSERT_TRUE(run("SET MARKER 0 0 0.3 30"));
    ASSERT_TRUE(run("PENCIL /DASHED 2"));
    ASSERT_TRUE(run("ERRORBAR +X A B E"));
    EXPECT_EQ(segments_named("ERRORTICK"), 1);
    EXPECT_EQ(kurvo_pen.cdashe, 2);
    EXPECT_EQ(kurvo_kernel.sangle, 30.0);
    const struct {
        const char *line, *text;
    } errors[] = {
        {"ERRORBAR Z", "E-ERRORBAR,  Invalid error bar type Z"},
        {"ERRORBAR X A B", "E-ERRORBAR,  1 or 4 arguments required"},
        {"ERRORBAR X A B E E", "E-ERRORBAR,  1 or 4 arguments required"},
    };
    for (const auto &e : errors) {
        messages_.clear();
        EXPECT_FALSE(run(e.line)) << e.line;
        EXPECT_TRUE(said(e.text)) << e.line;
    }
    ASSERT_TRUE(run("LIMITS 0 4 0 1"));
    ASSERT_TRUE(run("ERRORBAR O A B E E"));
    EXPECT_TRUE(said("W-BARS,  O code with mismatched axes"));
}

TEST_F(BarsTest, HistogramSteps) {
    ASSERT_TRUE(run("ZIB\\DEFINE DOUBLE A[3] B[3]"));
    ASSERT_TRUE(run("LET A 1 2 3"));
    ASSERT_TRUE(run("LET B 1 2 1"));
    ASSERT_TRUE(run("HISTOGRAM A B /BASE"));
    auto lines = lines_of("HISTOGRAM");
    ASSERT_EQ(lines.size(), 1u);
    // Verticals down to 0 at x = 0.5, 1.5, 2.5 and 3.5 (page 7, 13, 19, 25).
    std::vector<float> at_base;
    for (std::size_t i = 0; i < lines[0].x.size(); ++i)
        if (lines[0].y[i] == 2.5f) at_base.push_back(lines[0].x[i]);
    EXPECT_EQ(at_base, (std::vector<float>{7, 13, 19, 25}));
    // A blanked middle point splits the steps at the edges 1.5 and 2.5.
    ASSERT_TRUE(run("LET B 5 -1000 7"));
    ASSERT_TRUE(run("HISTOGRAM A B /BLANKING -1000 0.5"));
    lines = lines_of("HISTOGRAM");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].x.front(), 7.0f);
    EXPECT_EQ(lines[1].x.back(), 13.0f);
    EXPECT_EQ(lines[2].x.front(), 19.0f);
    EXPECT_EQ(lines[2].x.back(), 25.0f);
    ASSERT_TRUE(run("HISTOGRAM A B /FILL RED /HATCH 3"));
    EXPECT_EQ(segments_named("HISTOGRAM"), 4);
    ASSERT_TRUE(run("ZIB\\DEFINE DOUBLE C[2] M[2,2]"));
    const struct {
        const char *line, *text;
    } errors[] = {
        {"HISTOGRAM A", "E-HISTOGRAM,  Two arguments or none"},
        {"HISTOGRAM A B C", "E-HISTOGRAM,  Two arguments or none"},
        {"HISTOGRAM A B /BASE C", "E-HISTOGRAM,  /BASE argument must be scalar or same size as X and Y arrays"},
        {"HISTOGRAM A B /BASE M", "E-HISTOGRAM,  /BASE argument must scalar or 1D"},
    };
    for (const auto &e : errors) {
        messages_.clear();
        EXPECT_FALSE(run(e.line)) << e.line;
        EXPECT_TRUE(said(e.text)) << e.line;
    }
    // One point draws nothing.
    const double x = 1, y = 1;
    EXPECT_TRUE(drawn([&] { gr8_histo(1, &x, &y, 0, -1); }).empty());
}

TEST_F(BarsTest, Arrows) {
    ASSERT_TRUE(run("LIMITS -1 1 -1 1"));
    ASSERT_TRUE(run("KURVO2\\ARROW 0 0 2 90"));
    auto lines = lines_of("ARROW");
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines[0].x[0], 16.0f);
    EXPECT_FLOAT_EQ(lines[0].y[0], 10.0f);  // tail one unit below the centre 11
    ASSERT_TRUE(run("KURVO2\\ARROW 0 0 2 0 0"));
    lines = lines_of("ARROW");
    EXPECT_FLOAT_EQ(lines.back().x[0], 16.0f);
    ASSERT_TRUE(run("ZIB\\DEFINE REAL XA[10] YA[10] LA[3]"));
    const int before = segments_named("ARROW");
    ASSERT_TRUE(run("KURVO2\\ARROW XA YA 1 45"));
    EXPECT_EQ(segments_named("ARROW"), before + 1);
    EXPECT_FALSE(run("KURVO2\\ARROW XA YA LA 45"));
    EXPECT_TRUE(said("E-ARROW,  Array mismatch"));
}

} // namespace
