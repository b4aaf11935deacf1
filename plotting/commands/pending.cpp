// Commands of the plotting library that come with its axes, labels, curves
// and cursor: each reports itself until it is built.
#include "plotting/commands/commands.h"
#include "plotting/kernel/primitives.h"
#include "plotting/package.h"
#include "system/message.h"

namespace {
void not_available(std::string_view routine, bool &error) {
    kurvo_message(seve.e, routine, "not available in this build");
    error = true;
}
} // namespace

void gconne(const std::string &, bool &error) { not_available("CONNECT", error); }
void column(const std::string &, bool &error) { not_available("COLUMN", error); }
void curve(const std::string &, bool &error) { not_available("CURVE", error); }
void curse(const std::string &, bool &error) { not_available("DRAW", error); }
void kurvo_point(const std::string &, bool &error) { not_available("POINTS", error); }
void glook(const std::string &, bool &error) { not_available("LOOK", error); }
void rstrip(const std::string &, bool &error) { not_available("STRIP", error); }

// No column file is opened until COLUMN is built.
void column_close(bool /*report*/) {}
