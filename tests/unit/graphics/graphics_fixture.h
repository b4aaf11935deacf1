#pragma once
// Shared fixture of the graphics library tests: a fresh interpreter and a
// freshly initialised library (page 30 by 21, top directory <KURVO, errors
// trapped), every message of the run kept as "S-ROUTINE,  text", and the
// recording driver at hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/output.h"
#include "graphics/testing.h"
#include "graphics/tree/tree.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/variables/dictionary.h"
#include "system/message.h"
#include "terminal/screen.h"
#include "test_support.h"

class GraphicsTest : public ::testing::Test {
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
        qmessage_set_listener_for_tests(listen);
        bool error = false;
        gtinit(30, 21, 6, 0, "<KURVO", nullptr, error);
        ASSERT_FALSE(error);
        gterflag(true);
        messages_.clear();
        gt_recording().clear();
        gt_recording().write_files = true;
        gt_recording().fail_open = false;
    }
    void TearDown() override {
        qmessage_set_listener_for_tests(nullptr);
        orbu_reset_for_tests();
        zib_vardict_reset_for_tests();
    }

    // Runs a command line as the interpreter does; true on success.
    bool run(const std::string &line) {
        bool error = false;
        exec_string(line, error);
        return !error;
    }
    // Whether a message holding the text was written.
    static bool said(std::string_view text) {
        for (const auto &m : messages_)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    static const std::vector<std::string> &messages() { return messages_; }

    static orbu_directory *top() { return orbu_buffers.root->first_son; }
    static orbu_directory *cwd() { return orbu_buffers.cw_directory; }

    // A closed segment of one polyline.
    static orbu_segment *segment(std::string_view name, std::initializer_list<float> xy) {
        bool error = false;
        gtsegm(name, error);
        std::vector<float> x, y;
        for (auto it = xy.begin(); it != xy.end(); it += 2) x.push_back(*it), y.push_back(*(it + 1));
        gtpolyl(static_cast<int>(x.size()), x.data(), y.data(), error);
        orbu_segment *s = orbu_buffers.co_segment;
        gtsegm_close(error);
        EXPECT_FALSE(error);
        return s;
    }

    // A window of the screen protocol attached to a directory, through an
    // output slot, as a screen device would make it (no toolkit involved).
    struct test_window {
        qgtk_genv genv;
        gt_output *output = nullptr;
    };
    static inline gt_device screen_device = [] {
        gt_device d;
        d.protocol = gt_protocol_x;
        d.cursor = true;
        return d;
    }();
    std::vector<std::unique_ptr<test_window>> windows_;
    test_window &attach_window(orbu_directory *d, int user_number, int width = 801, int height = 561) {
        auto w = std::make_unique<test_window>();
        w->genv.width = width;
        w->genv.height = height;
        w->genv.directory = d;
        bool error = false;
        get_free_slot_output(w->output, error);
        EXPECT_FALSE(error);
        w->output->device = &screen_device;
        w->output->window.genv = &w->genv;
        w->output->window.user_number = user_number;
        get_win_pixel_info(&w->genv, w->output->px1, w->output->py1, w->output->px2, w->output->py2);
        w->output->gx1 = 0, w->output->gx2 = d->page_x, w->output->gy1 = 0, w->output->gy2 = d->page_y;
        if (!d->genvs) d->genvs = c_new_genv_array(orbu_max_windows);
        c_set_win_genv(d->genvs, d->window_count, &w->genv);
        ++d->window_count;
        windows_.push_back(std::move(w));
        return *windows_.back();
    }
};
