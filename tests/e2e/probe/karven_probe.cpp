// karven with one more command language for the end-to-end tests, PROBE\,
// whose commands reach routines that the program's commands call in the
// middle of their work (PROBE\PAUSE: the pause between plots). Everything
// else is the program itself: its package, start-up, prompt and exit.
#include <string>
#include <string_view>

#include "interpreter/core/languages.h"
#include "interpreter/master/master.h"
#include "karven/core/numerics/pause.h"
#include "karven/core/package.h"

namespace {

void run_probe(const std::string & /*line*/, std::string_view command, bool & /*error*/) {
    if (command == "PAUSE") mipautokurvo();
}

bool probe_error() { return false; }

void probe_init(int id, bool &error) {
    karven_pack_init(id, error);
    zib_begin("PROBE", "", 1, {" PAUSE"}, "1.0", run_probe, probe_error);
}

void probe_pack_set(qpack_record &r) {
    karven_pack_set(r);
    r.init_routine = probe_init;
}

}  // namespace

int main(int argc, char **argv) {
    qmaster_set_hide_gui();
    return qmaster_run(probe_pack_set, argc, argv);
}
