// The ephemeris reader is not built yet: each routine reports itself and fails.
#include "astronomy/ephemeris.h"
#include "astronomy/package.h"
#include "system/message.h"

namespace {
void unavailable(const char *name, bool &error) {
    stelo_message(seve.e, name, std::string(name) + ": not available in this build");
    error = true;
}
} // namespace

void ephini(bool &error) { unavailable("ephini", error); }
void ephclose(bool &error) { unavailable("ephclose", error); }
void ephsta(int, int, bool &error) { unavailable("ephsta", error); }
void ephvec(double, int, eph_vectors &, bool &error) { unavailable("ephvec", error); }
