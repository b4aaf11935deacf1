// Stakel: writes an image or cube whose first two axes are sampled E times
// more finely than the input's, each plane filled by a smoothed fit to the
// input pixels. Parameters on standard input; messages on standard output.
#include "imageio/header/image_ops.h"
#include "imageio/header/vorlan_header.h"
#include "system/format.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"
#include "tasks/stakel/stakel.h"
#include "tasks/taskio/task_input.h"
#include "tasks/taskio/vorlan_tasks_io.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The iterations of all planes in one line, so that the user sees whether
// NITER$ was enough: the steps run and the largest change of a pixel in the
// last step of any plane.
class iteration_summary {
public:
    void add(const stakel_steps &s) {
        ++planes_;
        fewest_ = planes_ == 1 ? s.steps : std::min(fewest_, s.steps);
        most_ = std::max(most_, s.steps);
        stopped_ = stopped_ || s.stopped;
        change_ = std::max(change_, s.last_change);
    }
    std::string line() const {
        if (most_ == 0) return "I-STAKEL,  No iteration run: the starting image is written";
        char text[200];
        const char *per = planes_ > 1 ? " per plane" : "";
        if (fewest_ == most_)
            std::snprintf(text, sizeof text, "I-STAKEL,  %d iteration%s%s, largest pixel change in the last one %.3E",
                          most_, most_ == 1 ? "" : "s", per, static_cast<double>(change_));
        else
            std::snprintf(text, sizeof text, "I-STAKEL,  %d to %d iterations%s, largest pixel change in the last one %.3E",
                          fewest_, most_, per, static_cast<double>(change_));
        std::string result = text;
        if (stopped_) result += " (the solution was reached before NITER$ steps)";
        return result;
    }

private:
    int planes_ = 0, fewest_ = 0, most_ = 0;
    bool stopped_ = false;
    float change_ = 0.0f;
};

} // namespace

int main() {
    float p = 0.0f, guess = 0.0f;
    std::int32_t niter = 0, e = 0;
    std::string in, out;
    vorlan_open();
    vorlan_real("P$", std::span(&p, 1), 1);
    vorlan_inte4_0d("NITER$", niter, 1);
    vorlan_inte4_0d("EXPANSION$", e, 1);
    vorlan_char("IN$", in, 512);
    vorlan_char("OUT$", out, 512);
    vorlan_real("GUESS$", std::span(&guess, 1), 1);
    vorlan_close();

    if (e < 2 || e > 5) task_fail(zfmt_string("*", {"E-STAKEL,  Invalid expansion ", e}));
    if (task_blank_name(in)) task_fail({});

    bool error = false;
    task_input_image(in, ".qdf", error);
    if (error) task_fail(" F-STAKEL,  Cannot read input file");
    vorlan_header y;
    vorlan_null(y);
    qdf_read_vorlan(y, in, ".qdf", error, std::nullopt, false);
    if (error) task_fail(" F-STAKEL,  Cannot read input file");

    // The planes are those of axes 3 and 4: a longer fifth to seventh axis
    // would not fit them.
    for (int k = 4; k < vorlan_maxdim; ++k)
        if (y.vrl.dim[k] > 1) task_fail(" F-STAKEL,  Images of more than four axes are not supported");

    vorlan_header x;
    vorlan_null(x);
    qdf_copy_header(y, x, error);
    if (error) task_fail({});
    for (int k = 0; k < 2; ++k) {
        x.vrl.dim[k] = e * y.vrl.dim[k];
        x.vrl.inc(k) = y.vrl.inc(k) / e;
        x.vrl.ref(k) = 1.0;
        x.vrl.val(k) = (1.0 - y.vrl.ref(k)) * y.vrl.inc(k) + y.vrl.val(k);
    }
    std::string name = out;
    zib_parsef(name, x.file, "", ".qdf");
    qdf_create_image(x, error);
    if (error) task_fail(" F-STAKEL,  Cannot output image");

    stakel_work w;
    if (!w.allocate(y.vrl.dim[0], y.vrl.dim[1], e)) task_fail("E-STAKEL,  Memory allocation error");

    const float bval = y.vrl.blank[0];
    // Without a blanking section every pixel is data.
    const float eval = y.vrl.blan_words > 0 ? y.vrl.blank[1] : -1.0f;
    const std::int64_t n3 = std::max<std::int64_t>(1, x.vrl.dim[2]);
    const std::int64_t n4 = std::max<std::int64_t>(1, x.vrl.dim[3]);
    iteration_summary summary;
    for (std::int64_t i4 = 1; i4 <= n4; ++i4) {
        for (std::int64_t i3 = 1; i3 <= n3; ++i3) {
            x.blc = {0, 0, i3, i4, 0, 0, 0};
            x.trc = {0, 0, i3, i4, 0, 0, 0};
            y.blc = x.blc;
            y.trc = x.trc;
            qdf_read_data(y, w.d.data(), error);
            if (error) task_fail({});
            summary.add(stakel_plane(w, bval, eval, e, guess, p, niter));
            bool written = false; // a plane not written does not stop the task
            qdf_write_data(x, w.x.data(), written);
        }
    }
    qdf_close_image(x, error);
    zunout(summary.line());
    zunout("S-STAKEL,  Successful completion");
    sysexi(1);
}
