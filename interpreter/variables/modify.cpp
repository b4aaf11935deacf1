// MODIFY: the line name, rest frequency, velocity and spectral unit of the
// header of an image variable or of an image file.
#include <string>
#include <vector>

#include "imageio/header/image_ops.h"
#include "imageio/header/spectral.h"
#include "imageio/header/vorlan_header.h"
#include "interpreter/core/arguments.h"
#include "interpreter/internal.h"
#include "interpreter/variables/dictionary.h"
#include "interpreter/variables/handlers.h"
#include "interpreter/variables/header_members.h"
#include "interpreter/variables/internal.h"
#include "system/keyword.h"

namespace {

constexpr int opt_frequency = 1, opt_velocity = 2, opt_specunit = 3;

} // namespace

void zib_modify_header(std::string_view line, vorlan_header &header, bool &error) {
    std::string name = header.line;
    if (zib_present(opt_frequency, 1)) {
        name = arg_ch(line, opt_frequency, 1, 12, false, error);
        if (error) return;
    }
    double frequency = header.vrl.restfre;
    if (zib_present(opt_frequency, 2)) {
        zib_r8(line, opt_frequency, 2, frequency, false, error);
        if (error) return;
    }
    float velocity = header.vrl.veloff;
    if (zib_present(opt_velocity, 1)) {
        zib_r4(line, opt_velocity, 1, velocity, false, error);
        if (error) return;
    }
    if (zib_present(opt_specunit, 0)) {
        static const std::vector<std::string> units = {"FREQUENCY", "VELOCITY"};
        const int axis = header.vrl.f_axis;
        std::string word = (axis >= 1 && axis <= vorlan_maxdim) ? header.code[static_cast<std::size_t>(axis - 1)]
                                                                  : std::string("VELOCITY");
        if (zib_present(opt_specunit, 1)) {
            word = arg_ke(line, opt_specunit, 1, 12, false, error);
            if (error) return;
        }
        std::string unit;
        int index = 0;
        zib_ambigs("MODIFY", word, unit, index, units, error);
        if (error) return;
        qdf_modify(header, velocity, frequency, unit, error);
    } else {
        qdf_modify(header, velocity, frequency, error);
    }
    if (error) return;
    header.line = name;
}

void zib_modify_variable(std::string_view line, const zib_vardesc &desc, bool &error) {
    if (desc.readonly) {
        var_message(seve.e, "MODIFY", "Can not modify read-only variables");
        error = true;
        return;
    }
    if (desc.status <= 0 || desc.header_addr == nullptr) {
        var_message(seve.e, "MODIFY", "Can only modify image variables");
        error = true;
        return;
    }
    vorlan_header &header = *static_cast<vorlan_header *>(desc.header_addr);
    // What was assigned through the members counts; what MODIFY changes is
    // shown by them afterwards.
    zib_header_sync(header);
    zib_modify_header(line, header, error);
    zib_header_sync(header);
}

void zib_modify_file(std::string_view line, std::string_view file, bool &error) {
    vorlan_header header;
    vorlan_null(header);
    header.file = std::string(file);
    qdf_read_header(header, error);
    if (error) return;
    zib_modify_header(line, header, error);
    if (!error) qdf_update_header(header, error);
    bool close_error = false;
    qdf_close_image(header, close_error);
    if (close_error) error = true;
}

void zib_modify(std::string_view line, bool &error) {
    std::string name;
    int len = 0;
    zib_ch(line, 0, 1, name, 512, len, true, error);
    if (error) return;
    name.resize(static_cast<std::size_t>(std::max(len, 0)));
    zib_varkey key;
    key.set(name);
    const int slot = zib_findvar(key);
    if (slot != 0) zib_modify_variable(line, zib_vardict.dicvar[static_cast<std::size_t>(slot)].desc, error);
    else zib_modify_file(line, name, error);
}
