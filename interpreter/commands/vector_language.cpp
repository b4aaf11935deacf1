// The VECTOR\ language. Only TRANSPOSE is carried out in this build; the task
// runs (RUN, SUBMIT, SPY) and the image-file commands (FITS, HEADER) answer
// that they are not available.
#include "interpreter/commands/vector_language.h"

#include "interpreter/core/languages.h"
#include "interpreter/core/state.h"
#include "interpreter/variables/transpose.h"
#include "system/message.h"

const std::vector<std::string> &vector_vocabulary() {
    static const std::vector<std::string> v = {
        " FITS", "/BITS", "/STYLE", "/HDU", "/CHECK", "/BLC", "/TRC", "/OVERWRITE", " HEADER", "/EXTREMA",
        "/TELESCOPE", "$RUN", "/EDIT", "/WINDOW", "/NOWINDOW", "$SUBMIT", "/EDIT", "/WINDOW", "/NOWINDOW", " SPY",
        " TRANSPOSE"};
    return v;
}

void load_vector() {
    zib_begin("VECTOR", "ZUN_HELP_VECTOR", static_cast<int>(vector_vocabulary().size()), vector_vocabulary(),
              "4.0    20-Jul-2011", run_vector, err_vector);
}

bool err_vector() { return false; }

void run_vector(const std::string &line, std::string_view command, bool &error) {
    zib_message(seve.c, "VECTOR", line);
    error = false;
    if (command == "TRANSPOSE") return zib_transpose(line, error);
    if (command == "HEADER" || command == "FITS" || command == "RUN" || command == "SUBMIT" || command == "SPY") {
        zib_message(seve.e, "VECTOR", std::string(command) + ": not available in this build");
        error = true;
        return;
    }
    zib_message(seve.e, "VECTOR", "Unsupported command " + std::string(command));
    error = true;
}
