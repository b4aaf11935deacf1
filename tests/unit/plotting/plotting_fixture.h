#pragma once
// Shared fixture of the plotting library tests: a fresh interpreter, the
// graphics library and the plotting library loaded as at start-up (windows
// hidden), every message kept as "S-ROUTINE,  text", and helpers to draw
// into a segment and read back what it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/testing.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/dictionary.h"
#include "plotting/kernel/interface.h"
#include "plotting/kernel/language.h"
#include "plotting/kernel/state.h"
#include "system/message.h"

class PlottingTest : public ::testing::Test {
protected:
    static inline std::vector<std::string> messages_;
    static void listen(int, int kind, std::string_view routine, std::string_view text) {
        const char letter = kind >= 1 && kind <= 9 ? "FEWRIDTCU"[kind - 1] : '?';
        messages_.push_back(std::string(1, letter) + "-" + std::string(routine) + ",  " + std::string(text));
    }

    void SetUp() override {
        std::freopen("/dev/null", "r", stdin);
        zib_core_reset_for_tests();
        orbu_reset_for_tests();
        kurvo_reset_for_tests();
        qmessage_set_listener_for_tests(listen);
        load_kurvo("INTERACTIVE");
        load_kurvo("INTERACTIVE KURVO3");
        messages_.clear();
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        kurvo_reset_for_tests();
        orbu_reset_for_tests();
        zib_vardict_reset_for_tests();
    }

    bool run(const std::string &line) {
        bool error = false;
        exec_string(line, error);
        return !error;
    }
    static bool said(std::string_view text) {
        for (const auto &m : messages_)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    // One element of a segment: its kind and points.
    struct element {
        int kind;
        std::vector<float> x, y;
    };
    // Runs the drawing inside a fresh segment and returns what it holds.
    template <class F>
    static std::vector<element> drawn(F &&draw) {
        bool error = false;
        gr_segm("TEST", error);
        EXPECT_FALSE(error);
        orbu_segment *s = orbu_buffers.co_segment;
        draw();
        gr_segm_close(error);
        std::vector<element> out;
        for (orbu_segment_data *d = s ? s->first : nullptr; d; d = d->next)
            if (d->kind == orbu_kind_points || d->kind == orbu_kind_polyline || d->kind == orbu_kind_hpolygon)
                out.push_back({d->kind, d->x, d->y});
        return out;
    }
};
