// Commands of the ORBUL\ language whose work comes with the device half of
// the library: until then each reports that it is not available and fails.
#include "graphics/commands/orbul.h"
#include "graphics/message.h"
#include "graphics/outputs/dispatch.h"
#include "system/message.h"
#include "terminal/screen.h"

namespace {
void pending(std::string_view routine, bool &error) {
    orbu_message(seve.e, routine, "not available in this build");
    error = true;
}
} // namespace

void gtl_change(const std::string &, bool &error) { pending("GTL_CHANGE", error); }
void gtl_compress(const std::string &, bool &error) { pending("GTL_COMPRESS", error); }
void gtl_create(const std::string &, bool &error) { pending("GTL_CREATE", error); }
void gtl_display(const std::string &, bool &error) { pending("GTL_DISPLAY", error); }
void gtl_orbu(const std::string &, bool &error) { pending("GTL_ORBU", error); }
void gtl_metacode(const std::string &, bool &error) { pending("GTL_METACODE", error); }
void gtl_refresh(const std::string &, bool &error) { pending("GTL_REFRESH", error); }
void gtl_zoom(const std::string &, bool &error) { pending("GTL_ZOOM", error); }

void orbu_clear_alpha(gt_output &output) {
    if (gt_protocol_of(output) == gt_protocol_x && output.window.genv) x_clal(output.window.genv);
}

void orbu_clear_graphic(gt_output &output) {
    if (gt_protocol_of(output) == gt_protocol_x && output.window.genv) x_clpl(output.window.genv);
}
