// Fuzz target: the formula compiler and evaluator. Each input is one formula,
// compiled and evaluated in the interpreter's dictionary, which holds
// variables of every type and shape: as a double, logical or automatic
// value, as a logical array, or assigned to an array by LET (chosen by the
// input's last byte).
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "interpreter/control/errors.h"
#include "interpreter/core/dispatch.h"
#include "interpreter/core/setup.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/descriptor.h"
#include "interpreter/variables/references.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    karven_fuzz_setup("formula");
    karven_fuzz_interpreter({"ZIB\\DEFINE DOUBLE A D[10] M[3,4]", "ZIB\\DEFINE REAL R[10] Q[2,3,4]",
                             "ZIB\\DEFINE INTEGER I J[5]", "ZIB\\DEFINE LONG K[10]",
                             "ZIB\\DEFINE LOGICAL L T[10]", "ZIB\\DEFINE COMPLEX C[10]",
                             "ZIB\\DEFINE CHARACTER*12 S W[3]", "ZIB\\DEFINE STRUCTURE ST",
                             "ZIB\\DEFINE DOUBLE ST%X[4]", "ZIB\\LET A 2.5", "ZIB\\LET D 1 2 3 4 5 6 7 8 9 10",
                             "ZIB\\LET S \"text\""});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.substr(0, text.find_first_of("\n\r"));
    const int mode = size > 0 ? data[size - 1] % 5 : 0;
    const int length = static_cast<int>(text.size());
    bool error = false;
    switch (mode) {
    case 0: {
        double v = 0;
        zib_math_dble(text, length, v, error);
        break;
    }
    case 1: {
        std::int32_t v = 0;
        zib_math_logi(text, length, v, error);
        break;
    }
    case 2: {
        zib_auto_value v{};
        int type = 0;
        zib_math_auto(text, length, v, type, error);
        break;
    }
    case 3: {
        const std::int64_t count = 10;
        zib_vardesc d;
        zib_math_desc(text, length, &count, d, error);
        if (!error) zib_volatile(d);
        break;
    }
    default: {
        // Array assignments broadcast and convert; D is given its values back.
        // No options of LET here (a "/" before a letter): only the formula.
        if (!karven_fuzz_safe_line(text)) break;
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '/' && std::isalpha(static_cast<unsigned char>(text[i + 1]))) return 0;
        exec_command("ZIB\\LET R " + text, error);
        error = false;
        exec_command("ZIB\\LET D 1 2 3 4 5 6 7 8 9 10", error);
        break;
    }
    }
    return 0;
}
