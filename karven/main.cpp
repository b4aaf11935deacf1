// Entry of the program: no window at start, then the package master.
#include "interpreter/master/master.h"
#include "karven/core/package.h"

int main(int argc, char **argv) {
    qmaster_set_hide_gui();
    return qmaster_run(karven_pack_set, argc, argv);
}
