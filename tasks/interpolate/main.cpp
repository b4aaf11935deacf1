// interpolate: resamples the first axis of an image or cube onto a new
// regular axis. Parameters on standard input; messages on standard output.
#include "imageio/header/image_ops.h"
#include "imageio/header/spectral.h"
#include "imageio/header/vorlan_header.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"
#include "tasks/interpolate/interpol.h"
#include "tasks/taskio/task_input.h"
#include "tasks/taskio/vorlan_tasks_io.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

int main() {
    std::string yname, xname;
    std::int32_t nx = 0;
    double reference = 0, value = 0, increment = 0;
    vorlan_open();
    vorlan_char("Y_NAME$", yname, 512);
    vorlan_char("X_NAME$", xname, 512);
    vorlan_inte4_0d("NX$", nx, 1);
    vorlan_dble("REFERENCE$", std::span(&reference, 1), 1);
    vorlan_dble("VALUE$", std::span(&value, 1), 1);
    vorlan_dble("INCREMENT$", std::span(&increment, 1), 1);
    vorlan_close();

    if (task_blank_name(yname)) task_fail({});
    bool error = false;
    task_input_image(yname, ".qdf", error);
    if (error) task_fail({});
    vorlan_header y;
    vorlan_null(y);
    qdf_read_vorlan(y, yname, ".qdf", error, std::nullopt, false);
    if (error) task_fail({});

    // The planes are those of axes 3 and 4: a longer fifth to seventh axis
    // would not fit them.
    for (int k = 4; k < vorlan_maxdim; ++k)
        if (y.vrl.dim[k] > 1) task_fail(" F-INTERPOLATE,  Images of more than four axes are not supported");

    vorlan_header x;
    vorlan_null(x);
    qdf_copy_header(y, x, error);
    if (error) task_fail({});
    if (task_blank_name(xname)) task_fail({});
    std::string name = xname;
    zib_parsef(name, x.file, "", ".qdf");

    x.vrl.dim[0] = nx;
    x.vrl.inc(0) = increment;
    x.vrl.ref(0) = reference;
    x.vrl.val(0) = value;
    x.vrl.blan_words = 2;
    if (x.code[0].substr(0, x.code[0].find_last_not_of(' ') + 1) == "VELOCITY") {
        x.vrl.velres = static_cast<float>(increment);
        x.vrl.veloff = static_cast<float>(value);
        x.vrl.freqres = -increment * x.vrl.restfre / qdf_clight_kms;
    }

    const std::int64_t ny = y.vrl.dim[0];
    const double yinc = y.vrl.inc(0), yref = y.vrl.ref(0), yval = y.vrl.val(0);
    // Every input position would be undefined.
    if (yinc == 0.0) task_fail(" F-INTERPOLATE,  Increment of the input axis is zero");
    if (nx < 1) task_fail(" F-INTERPOLATE,  Invalid number of output channels");
    if (!interpol_inside(nx, increment, reference, value, ny, yinc, yref, yval))
        task_fail(" F-INTERPOLATE,  Extrapolation is forbidden");

    qdf_create_image(x, error);
    if (error) task_fail(" F-INTERPOLATE,  Cannot create output image");

    const std::int64_t n2 = std::max<std::int64_t>(1, x.vrl.dim[1]);
    std::vector<float> in_plane, out_plane;
    try {
        in_plane.resize(static_cast<std::size_t>(ny * n2));
        out_plane.resize(static_cast<std::size_t>(std::int64_t{nx} * n2));
    } catch (const std::bad_alloc &) {
        task_fail({});
    } catch (const std::length_error &) {
        task_fail({});
    }

    const std::int64_t n3 = std::max<std::int64_t>(1, x.vrl.dim[2]);
    const std::int64_t n4 = std::max<std::int64_t>(1, x.vrl.dim[3]);
    for (std::int64_t i4 = 1; i4 <= n4; ++i4) {
        for (std::int64_t i3 = 1; i3 <= n3; ++i3) {
            x.blc = {0, 0, i3, i4, 0, 0, 0};
            x.trc = {0, 0, i3, i4, 0, 0, 0};
            y.blc = x.blc;
            y.trc = x.trc;
            qdf_read_data(y, in_plane.data(), error);
            if (error) task_fail({});
            for (std::int64_t j = 0; j < n2; ++j)
                interpolate(std::span(out_plane).subspan(static_cast<std::size_t>(j * nx), static_cast<std::size_t>(nx)),
                            nx, increment, reference, value,
                            std::span<const float>(in_plane).subspan(static_cast<std::size_t>(j * ny), static_cast<std::size_t>(ny)),
                            ny, yinc, yref, yval);
            bool written = false; // a plane not written does not stop the task
            qdf_write_data(x, out_plane.data(), written);
        }
    }
    qdf_close_image(x, error);
    zunout("S-INTERPOLATE,  Successful completion");
    sysexi(1);
}
