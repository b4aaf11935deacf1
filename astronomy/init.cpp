// The astronomy package's initialisation: start values of the state and
// the interpreter variables bound to it.
#include "astronomy/init.h"

#include "astronomy/package.h"
#include "astronomy/state.h"
#include "interpreter/expressions/text_values.h"
#include "interpreter/variables/program_variables.h"
#include "system/message.h"

namespace {
// The default site: the interferometer's pad centre.
constexpr std::string_view default_longitude = "05:54:26.0";
constexpr std::string_view default_latitude = "44:38:01.2";
constexpr double default_altitude = 2.552; // km
} // namespace

void stelo_init(bool &error) {
    auto &s = ast_stelo;
    s.nsplot = 0;
    s.d_ut1 = 0.0;
    s.d_tdt = 56.184;
    s.altitude = default_altitude;
    zib_sexa(default_longitude, static_cast<int>(default_longitude.size()), s.lonlat[0], error);
    if (error) return;
    zib_sexa(default_latitude, static_cast<int>(default_latitude.size()), s.lonlat[1], error);
    if (error) return;
    s.jnow_utc = 2447162.0;
    s.jnow_ut1 = s.jnow_utc + s.d_ut1 / 86400.0;
    s.jnow_tdt = s.jnow_utc + s.d_tdt / 86400.0;
    ast_line.svki_year = 2015;
    ast_line.alma_cycle = 1;

    // The ephemeris file and the sky-plot frame of the plotting library are
    // set up here once the ephemeris reader and the plotting kernel are part
    // of the build.
    s.projection = false;
    ast_put(s.frame, "HORIZONTAL");
    s.azref = 'S';

    // Variables whose definition failure is not fatal are defined with a
    // flag of their own.
    bool ignored = false;
    zib_def_dble("AZIMUTH", s.azimuth, 0, 0, true, ignored);
    zib_def_dble("ELEVATION", s.elevation, 0, 0, true, ignored);
    zib_def_dble("LAMBDA", s.s_1[0], 0, 0, true, ignored);
    zib_def_dble("BETA", s.s_1[1], 0, 0, true, ignored);
    struct required {
        const char *name;
        double *field;
        bool readonly;
    };
    for (const required &r : {required{"RA", &s.ra, true}, required{"DEC", &s.dec, true},
                              required{"PAR_ANGLE", &s.parallactic_angle, true},
                              required{"DOPPLER", &s.fshift, false}}) {
        zib_def_dble(r.name, *r.field, 0, 0, r.readonly, error);
        if (error) return;
    }
    zib_def_dble("FREQUENCY", s.freq, 0, 0, false, ignored);
    zib_def_dble("SUN_LIMIT", s.slimit, 0, 0, false, error);
    if (error) return;
    zib_def_char("FRAME", s.frame, true, error);
    if (error) return;
    zib_def_char("CATALOG", s.catalog_name[0], true, error);
    if (error) return;
    zib_def_char("CATALOG_ALT", s.catalog_name[1], true, error);
    if (error) return;
    zib_def_char("OBSERVATORY", s.obsname, true, error);
    if (error) return;
    zib_def_dble("OBS_LONLAT", s.lonlat, 1, 2, true, ignored);
    zib_def_dble("OBS_ALTITUDE", s.altitude, 0, 0, true, ignored);
    zib_def_inte("RECEIVER", ast_line.recband, 0, 0, false, error);
    if (error) return;
    ast_line.tolerance_freq = 1.0f;
    zib_def_real("TOLERANCE_FREQ", ast_line.tolerance_freq, 0, 0, false, ignored);
}
