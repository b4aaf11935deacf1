#include "astronomy/state.h"

ast_stelo_record ast_stelo;
ast_line_record ast_line;

void ast_state_reset() {
    auto &s = ast_stelo;
    s = ast_stelo_record{};
    ast_put(s.obsname, "");
    ast_put(s.frame, "");
    s.azref = ' ';
    for (auto &n : s.catalog_name) ast_put(n, "");
    ast_put(s.source_name, "");
    ast_put(s.z_axis_type, "");
    for (auto &n : s.splot) n.fill(' ');
    for (auto &n : s.ccplot) n.fill(' ');
    ast_line = ast_line_record{};
    ast_put(ast_line.ulmor_mode, "");
}

namespace {
// The state is blank, not NUL, from the start of the program.
const bool blank_at_start = (ast_state_reset(), true);
}
