// Fuzz target: ACCEPT's field reader. Each input is a data file, read by one
// form of ACCEPT (chosen by its last byte) into variables of every type:
// free columns, formatted columns, line ranges, whole arrays, raw bytes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"

namespace {
const char *const forms[] = {
    "ZIB\\ACCEPT X S K /COLUMN input.dat",
    "ZIB\\ACCEPT X * Y L C /COLUMN input.dat",
    "ZIB\\ACCEPT X Y /COLUMN input.dat /LINE 2 4",
    "ZIB\\ACCEPT X S /COLUMN input.dat /FORMAT (F8.2,A4)",
    "ZIB\\ACCEPT K L /COLUMN input.dat /FORMAT (I3,1X,L2)",
    "ZIB\\ACCEPT B /ARRAY input.dat",
    "ZIB\\ACCEPT J /ARRAY input.dat /FORMAT (2I3)",
    "ZIB\\ACCEPT W /ARRAY input.dat /LINE 2",
    "ZIB\\ACCEPT B /BINARY input.dat",
    "ZIB\\ACCEPT Y /BINARY input.dat 16",
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    karven_fuzz_setup("accept");
    karven_fuzz_interpreter({"ZIB\\DEFINE DOUBLE X[5] Y[5]", "ZIB\\DEFINE CHARACTER*4 S[5]",
                             "ZIB\\DEFINE INTEGER K[5] J[3,4]", "ZIB\\DEFINE LOGICAL L[5]",
                             "ZIB\\DEFINE COMPLEX C[5]", "ZIB\\DEFINE REAL B[64]", "ZIB\\DEFINE CHARACTER*16 W[4]"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    karven_fuzz_file("input.dat", data, size);
    const std::size_t form = size > 0 ? data[size - 1] % (sizeof forms / sizeof forms[0]) : 0;
    bool error = false;
    exec_command(forms[form], error);
    return 0;
}
