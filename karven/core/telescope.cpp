// The telescope table and the TELESCOPE keyword of SET.
#include "karven/core/telescope.h"

#include <array>
#include <string>
#include <string_view>

#include "karven/coordinates/projection_show.h"
#include "karven/core/message.h"
#include "karven/core/numerics/direction.h"
#include "karven/core/records.h"
#include "karven/core/settings/set_workers.h"
#include "karven/input/migetfitsf.h"

namespace {

struct site {
    bool known;
    double lon[3];  // degrees, minutes, seconds as stored
    double lat[3];
    double zone, altitude, diameter;
    std::string_view label;
};

// Rows 1 to 12; row 8 has no site.
constexpr std::array<site, 12> sites = {{
    {true, {6, 53, 4.0}, {50, 31, 30.0}, 1, 366, 100, "Effelsberg"},
    {true, {-3, 23, 55.523}, {37, 4, 6.288}, 1, 2870, 30, "OKEA 40m"},
    {true, {-70, 43, 55}, {-29, 25, 40}, -4, 2370, 15, "SEST"},
    {true, {-109, 53, 28.437}, {32, 42, 5.787}, -7, 3178, 10, "HHT"},
    {true, {-155, 28, 42}, {19, 49, 33}, -10, 4092, 10.4, "CSO"},
    {true, {-155, 28, 42}, {19, 49, 33}, -10, 4092, 15, "JCMT"},
    {true, {-67, 45, 33}, {-23, 0, 20.8}, -4, 5107, 12, "APEX"},
    {false, {}, {}, 0, 0, 0, ""},
    {true, {-70.7345, 0, 0}, {-29.2584, 0, 0}, -4, 2440, 2.2, "ESO 2.2m"},
    {true, {-70.7345, 0, 0}, {-29.2584, 0, 0}, -4, 2440, 3.5, "ESO 3.5m"},
    {true, {-70.7345, 0, 0}, {-29.2584, 0, 0}, -4, 2440, 3.5, "ESO 3.6m"},
    {true, {-70.4032, 0, 0}, {-24.6259, 0, 0}, -4, 2648, 8.4, "ESO-VLT-U1"},
}};

} // namespace

void misettel(int number, double &longitude, double &latitude, double &zone, double &altitude, double &diameter) {
    if (number == 0) return;
    // An unidentified telescope, a row without a site and numbers outside
    // the table all get the marks of the unidentified telescope.
    if (number < 1 || number > 12 || !sites[static_cast<std::size_t>(number - 1)].known) {
        longitude = -361.0;
        latitude = -91.0;
        zone = -25.0;
        altitude = -1.0;
        diameter = -1.0;
        return;
    }
    const site &s = sites[static_cast<std::size_t>(number - 1)];
    zone = s.zone;
    altitude = s.altitude;
    diameter = s.diameter;
    mimessage3("setTel: Telescope set to " + std::string(s.label));
    int flag = 0;
    micompangd(s.lon[0], s.lon[1], s.lon[2], longitude, flag);
    micompangd(s.lat[0], s.lat[1], s.lat[2], latitude, flag);
}

void set_telescope(const std::string &line, int &status) {
    auto &t = karven_telescopes;
    int number = t.nrtel;
    migettelnr2(line, 1, number, status);
    if (status == -1) {
        status = 0;
        mishowtel(t.nrtel, t.telname.view(), t.tellond, t.tellatd, t.telzoneh, t.telaltm, t.teldiamm);
        return;
    }
    if (status != 0) return;
    t.nrtel = number;
    if (number >= 1 && number <= 12) t.telname.assign(t.telnames[static_cast<std::size_t>(number - 1)]);
    else t.telname.clear();
    misettel(t.nrtel, t.tellond, t.tellatd, t.telzoneh, t.telaltm, t.teldiamm);
}
