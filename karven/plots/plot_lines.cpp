#include "karven/plots/plot_lines.h"

#include "plotting/kernel/interface.h"

bool karven_gr1(std::string_view line) {
    gr_exec1(line);
    return gr_error();
}

bool karven_grl(std::string_view line) {
    gr_execl(line);
    return gr_error();
}
