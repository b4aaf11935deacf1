// The interactive device and the files of file devices.
#include "graphics/outputs/device.h"

#include "graphics/colours/lut.h"
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "graphics/tree/redraw.h"
#include "graphics/tree/tree.h"
#include "graphics/tree/window.h"
#include "graphics/util.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/message.h"
#include "system/sysio.h"
#include "system/text.h"
#include "terminal/screen.h"

namespace {
void fail_to_null(bool &error) {
    error = true;
    gtnone();
    gtx_err();
}

// Writes the first length characters of a device's text to a file output.
void cwrite(gt_output &o, std::string_view text, int length) {
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_x || p == gt_protocol_postscript || !o.file_open || length <= 0) return;
    zib_write_text(o.unit, text.substr(0, static_cast<std::size_t>(length)));
}

// The first of BLACK, WHITE, BIGCURSOR, SMALLCURSOR that the options abbreviate.
std::string_view screen_option(std::string_view options) {
    if (options.empty()) return {};
    for (std::string_view k : {"BLACK", "WHITE", "BIGCURSOR", "SMALLCURSOR"})
        if (k.substr(0, options.size()) == options) return k;
    return {};
}
} // namespace

void gtx_reset() {
    if (orbu_protocol.cw_output) orbu_protocol.cw_output->file_open = false;
    orbu_protocol.cw_device.cursor = false;
}

void gtnone() {
    bool e = false;
    gtx_setup("NONE", orbu_protocol.cw_device, e);
    orbu_set_device_variable("NONE");
    gt_output &n = null_output();
    gt_output_reset(n);
    n.device = &orbu_protocol.cw_device;
    orbu_protocol.cw_output = &n;
}

void gtopen(std::string_view device, std::string_view output_name, std::string_view options, bool &error) {
    if (!orbu_graphic.awake) {
        orbu_message(seve.f, "GTOPEN", "Graphic library not initialized");
        error = true;
        return;
    }
    if (orbu_graphic.error_condition) {
        orbu_message(seve.e, "GTOPEN", "Library is in error condition");
        error = true;
        gtx_err();
        return;
    }
    bool e = false;
    gtclos(e);
    if (e) {
        orbu_message(seve.e, "GTOPEN", "Could not close current device");
        return fail_to_null(error);
    }
    gt_device &dev = orbu_protocol.cw_device;
    gtx_setup(device, dev, e);
    if (e) return fail_to_null(error);
    orbu_set_device_variable(gt_device_list[static_cast<std::size_t>(dev.index)]);
    if (dev.protocol != gt_protocol_x && dev.protocol != gt_protocol_svg) {
        orbu_message(seve.e, "GTOPEN", "Unsupported interactive device");
        return fail_to_null(error);
    }
    gt_output &o = *orbu_protocol.cw_output;
    o.device = &dev;
    std::string name(orbu_trim(output_name));
    if (name.empty()) name = std::string(orbu_trim(dev.text));
    if (name.empty()) zib_terminal(name);
    zib_getlog_inplace(name);
    o.file = name;
    if (dev.rxy < 0) dev.rxy = -dev.rxy;
    const std::string opts = orbu_upper(orbu_trim(options));
    if (dev.protocol == gt_protocol_x) {
        const std::string_view k = screen_option(opts);
        if (k == "BLACK") dev.background = 0;
        else if (k == "WHITE") dev.background = 1;
        if (open_x() != 1) {
            gtx_reset();
            return fail_to_null(error);
        }
        for (orbu_directory *top = orbu_buffers.root ? orbu_buffers.root->first_son : nullptr; top;
             top = top->brother) {
            orbu_mkdir_topwindow(top, x_display{}, e);
            if (e) {
                gtx_reset();
                return fail_to_null(error);
            }
        }
        if (orbu_buffers.cw_directory) {
            orbu_tree_write_lock lock;
            cd_by_win(orbu_buffers.cw_directory, 0, e);
        }
    } else {
        const gt_driver *d = gt_driver_of(gt_protocol_svg);
        if (d && d->open) d->open(o, orbu_buffers.cw_directory, e);
        else {
            orbu_message(seve.e, "SVG_OPEN", "not available in this build");
            e = true;
        }
        if (e) {
            orbu_message(seve.e, "GTZ_OPEN", "SVG device open error");
            gtx_reset();
            return fail_to_null(error);
        }
    }
    protocol_image_inquire(dev);
    protocol_loadlut(dev, orbu_plot.gbl_colormap, true);
    cwrite(*orbu_protocol.cw_output, dev.init1, dev.init_length1);
    sp_gtwindow(*orbu_protocol.cw_output, 0, orbu_buffers.phys_sizex_def, 0, orbu_buffers.phys_sizey_def);
    gtview("U");
}

void gtclos(bool &error) {
    if (!orbu_graphic.awake) {
        orbu_message(seve.w, "GTCLOS", "Library is not awake");
        return;
    }
    if (orbu_graphic.error_condition) {
        orbu_message(seve.e, "GTCLOS", "Library is in error condition");
        error = true;
        gtx_err();
        return;
    }
    gt_device &dev = orbu_protocol.cw_device;
    gt_output &o = *orbu_protocol.cw_output;
    if (dev.protocol == gt_protocol_x) {
        {
            orbu_tree_write_lock lock;
            if (orbu_buffers.root) win_destroy_all_recursive(orbu_buffers.root, error);
        }
        if (error) return;
        x_close();
    } else if (dev.protocol == gt_protocol_svg) {
        const gt_driver *d = gt_driver_of(gt_protocol_svg);
        if (d && d->close) d->close(o, error);
    }
    if (dev.init_length2 > 0) {
        cwrite(o, dev.init2, dev.init_length2);
        orbu_message(seve.i, "GTCLOS", "Device closed");
    }
    if (o.file_open) {
        gtz_close(o);
        orbu_message(seve.i, "GTCLOS", "Device closed");
    }
    gtx_reset();
}

void gtz_open(gt_output &o, bool &error) {
    const int p = gt_protocol_of(o);
    if (p == gt_protocol_x || p == gt_protocol_postscript || p == gt_protocol_svg || p == gt_protocol_png) {
        o.file_open = false;
        return;
    }
    const int status = zib_open(o.unit, o.file, "UNKNOWN", false);
    if (status != 0) {
        orbu_message(seve.f, "GTOPEN", "Cannot open graphics device " + o.file);
        putios("E-GTOPEN,  ", status);
        error = true;
        gtx_err();
        return;
    }
    o.file_open = true;
}

void gtz_close(gt_output &o) {
    if (o.file_open && o.unit != 6) zib_close(o.unit);
    o.file_open = false;
}
