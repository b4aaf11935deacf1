#include "imageio/wcs/wcs_observatory.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "imageio/wcs/wcs_message.h"
#include "system/format.h"
#include "system/message.h"
#include "system/text.h"

namespace {

constexpr double pi = 3.141592653589793;

struct observatory {
    std::string_view key; // four characters, blank padded
    std::string_view lon;
    std::string_view lat;
    double altitude;      // km
    double limit;         // degrees
    float diameter;       // m
};

// Keys sharing a site appear once each, with the same values.
constexpr observatory observatories[] = {
    {"SARV", "05:54:28.5", "44:38:02.0", 2.56, 32, 15.0f},
    {"SVKI", "05:54:28.5", "44:38:02.0", 2.56, 32, 15.0f},
    {"ULMO", "05:54:28.5", "44:38:02.0", 2.56, 32, 15.0f},
    {"KOLM", "-03:23:55.51", "37:04:06.29", 2.85, 1, 30.0f},
    {"40M ", "-03:23:55.51", "37:04:06.29", 2.85, 1, 30.0f},
    {"DURM", "-03:23:55.51", "37:04:06.29", 2.85, 1, 30.0f},
    {"ALMA", "-67:45:11.6", "-23:01:11.7", 5.0, 0, 12.0f},
    {"ACA ", "-67:45:11.6", "-23:01:11.7", 5.0, 0, 7.0f},
    {"APEX", "-67:45:32.9", "-23:00:20.8", 5.104, 30, 12.0f},
    {"ATF ", "-107:37:10.02", "34:04:29.8", 2.13542, 0, 12.0f},
    {"CARM", "-118:06:00.00", "37:33:00.0", 2.2, 30, 10.4f},
    {"CSO ", "-155:28:31.78954", "19:49:20.77658", 4.2, 30, 10.4f},
    {"FCRA", "-72:21:00.0", "42:23:24.0", 0.0, 0, 15.0f},
    {"HAYS", "-71:29:18.636", "42:37:22.944", 0.125, 0, 36.6f},
    {"JCMT", "-155:28:37.20394", "19:49:22.10741", 4.111, 30, 15.0f},
    {"KITT", "-111:36:54", "31:57:12", 1.938, 30, 12.0f},
    {"KOSM", "07:47:02.4", "45:59:02.4", 3.089, 30, 3.0f},
    {"NOBE", "138:28:33.0", "35:56:30.0", 1.35, 30, 10.0f},
    {"NRO ", "138:28:33.0", "35:56:30.0", 1.35, 30, 10.0f},
    {"SEST", "-70:43:48", "-29:15:24", 2.347, 60, 15.0f},
    {"SMA ", "-155:28:39.08", "19:49:27.14", 4.108, 25, 6.0f},
    {"SMT ", "-109:53:28.48", "32:42:05.8", 3.186, 30, 10.0f},
    {"HHT ", "-109:53:28.48", "32:42:05.8", 3.186, 30, 10.0f},
    {"TRAO", "127:22:30.591", "36:23:51.162", 0.144, 0, 13.716f},
    {"WEST", "-71:29:38.328", "42:36:46.512", 0.1, 0, 18.3f},
    {"YEBE", "-3:05:12.71", "40:31:28.78", 0.99, 2, 40.0f},
    {"EFFE", "06:53:02", "50:31:29", 0.36, 20, 100.0f},
    {"GBT ", "-79:50:23.406", "38:25:59.236", 0.80743, 0, 100.0f},
    {"VLA ", "-107:37:06", "34:04:42", 2.124, 0, 25.0f},
    {"EVLA", "-107:37:06", "34:04:42", 2.124, 0, 25.0f},
    {"JVLA", "-107:37:06", "34:04:42", 2.124, 0, 25.0f},
    {"MEDI", "11:38:49", "44:31:15", 0.025, 30, 0.0f},
    {"LASI", "-70:43:48", "-29:15:24", 2.347, 60, 0.0f},
    {"MAUN", "-155:28:18", "19:46:36", 4.2, 60, 0.0f},
    {"PARA", "-70:24:11.642", "-24:37:33.117", 2.636, 60, 0.0f},
    {"VLT ", "-70:24:11.642", "-24:37:33.117", 2.636, 60, 0.0f},
    {"VLTI", "-70:24:11.642", "-24:37:33.117", 2.636, 60, 0.0f},
    {"IOTA", "-110:53:05", "31:14:11", 2.608, 60, 0.0f},
    {"PTI ", "-116:51:47.88", "33:21:24.12", 1.687, 60, 0.0f},
    {"GI2T", "06:55:36", "43:44:56", 1.27, 0, 0.0f},
    // The altitude of FAST is kept as a 4-byte real.
    {"FAST", "106:51:24.0", "25:39:10.6", static_cast<double>(1.1100287f), 5, 300.0f},
};

// A free-format (list-directed) read of one number.
bool read_number(std::string_view text, double &value)
{
    std::string why;
    double v = 0.0;
    if (zfmt_read_text("*", text, {&v}, why) != 0)
        return false;
    value = v;
    return true;
}

// A real in a fixed-point field of width columns and 1 decimal, stars when
// it does not fit.
std::string fixed_1(double value, int width)
{
    char field[64];
    std::snprintf(field, sizeof field, "%*.1f", width, value);
    std::string text = field;
    if (static_cast<int>(text.size()) > width)
        text.assign(static_cast<std::size_t>(width), '*');
    return text;
}

std::string_view trim(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

} // namespace

void qwcs_observatory_parameters(std::string_view name, double lonlat[2], double &altitude,
                                 double &slimit, float &diameter, bool &error)
{
    slimit = 0.0;
    diameter = 0.0f;
    std::string key(name.substr(0, 4));
    key.resize(4, ' ');
    for (const observatory &row : observatories) {
        if (row.key != key)
            continue;
        double lon = 0.0, lat = 0.0;
        qwcs_sexa(row.lon, lon, error);
        qwcs_sexa(row.lat, lat, error);
        lonlat[0] = lon;
        lonlat[1] = lat;
        altitude = row.altitude;
        slimit = row.limit;
        diameter = row.diameter;
        return;
    }
    qwcs_message(seve.e, "OBSERVATORY", "Unknown telescope name " + std::string(name));
    error = true;
}

void qwcs_observatory_telesco(std::string_view name, vorlan_telescope &entry, bool &error)
{
    entry = vorlan_telescope{};
    double lonlat[2] = {0.0, 0.0}, altitude = 0.0, slimit = 0.0;
    float diameter = 0.0f;
    bool failed = false;
    qwcs_observatory_parameters(name, lonlat, altitude, slimit, diameter, failed);
    if (failed) {
        error = true;
        return;
    }
    entry.name = std::string(name.substr(0, 12));
    entry.lon = lonlat[0];
    entry.lat = lonlat[1];
    entry.alt = static_cast<float>(altitude * 1000.0);
    entry.diam = diameter;
    std::string line;
    qwcs_print_telescope(entry, line);
    qwcs_message(seve.i, "OBSERVATORY", line);
}

void qwcs_print_telescope(const vorlan_telescope &entry, std::string &line)
{
    std::string name = entry.name.substr(0, 12);
    name.resize(12, ' ');
    std::string lon, lat;
    deg2sexa(entry.lon, 360, lon, 13, 2);
    deg2sexa(entry.lat, 360, lat, 13, 1);
    line = "Tel: " + name + lon + lat + " Alt.          Diam ";
    // Altitude over the blanks of columns 52-57, diameter in columns 65-69.
    line.replace(51, 6, fixed_1(entry.alt, 6));
    line.resize(64, ' ');
    line += fixed_1(entry.diam, 5);
}

void qwcs_sexa(std::string_view text, double &value, bool &error)
{
    const std::string_view s = trim(text);
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) {
        double v;
        if (!read_number(s, v)) {
            error = true;
            return;
        }
        value = v;
        return;
    }
    auto syntax_error = [&] {
        qwcs_message(seve.e, "SEXA", "Syntax error");
        error = true;
    };
    if (colon == 0 || colon == s.size() - 1)
        return syntax_error();
    double degrees;
    if (!read_number(s.substr(0, colon), degrees)) {
        error = true;
        return;
    }
    double sign = 1.0;
    if (degrees < 0.0) {
        sign = -1.0;
        degrees = -degrees;
    } else if (degrees == 0.0 && s.front() == '-') {
        sign = -1.0;
    }
    const std::size_t second = s.find(':', colon + 1);
    if (second != std::string_view::npos && (second == colon + 1 || second == s.size() - 1))
        return syntax_error();
    const std::string_view minutes_field =
        second == std::string_view::npos ? s.substr(colon + 1)
                                         : s.substr(colon + 1, second - colon - 1);
    double minutes;
    if (!read_number(minutes_field, minutes)) {
        error = true;
        return;
    }
    if (minutes < 0.0 || minutes >= 60.0) {
        qwcs_message(seve.e, "SEXA", "Invalid minute field in " + std::string(s.substr(0, 64)));
        error = true;
        return;
    }
    degrees += minutes / 60.0;
    if (second == std::string_view::npos) {
        value = sign * degrees;
        return;
    }
    double seconds;
    if (!read_number(s.substr(second + 1), seconds)) {
        error = true;
        return;
    }
    if (seconds < 0.0 || seconds >= 60.0) {
        qwcs_message(seve.e, "SEXA", "Invalid second field in " + std::string(s));
        error = true;
        return;
    }
    value = sign * (degrees + seconds / 3600.0);
}

void qwcs_lla2xyz(const double geodetic[3], double geocentric[3], double radius,
                  double flattening)
{
    const double lon = geodetic[0], lat = geodetic[1], h = geodetic[2];
    const double e2 = flattening * (2.0 - flattening);
    const double sl = std::sin(lat), cl = std::cos(lat);
    const double N = radius / std::sqrt(1.0 - e2 * sl * sl);
    geocentric[0] = (N + h) * cl * std::cos(lon);
    geocentric[1] = (N + h) * cl * std::sin(lon);
    geocentric[2] = ((1.0 - flattening) * (1.0 - flattening) * N + h) * sl;
}

void qwcs_xyz2lla(const double geocentric[3], double geodetic[3], double radius,
                  double flattening)
{
    const double x = geocentric[0], y = geocentric[1], z = geocentric[2];
    const double a = radius;
    const double b = std::copysign(a * (1.0 - flattening), z);
    const double r = std::sqrt(x * x + y * y);
    if (r < 1e-30 * a) {
        // On the rotation axis (or so close that the closed form overflows): a pole.
        geodetic[0] = 0.0;
        geodetic[1] = std::copysign(pi / 2, z);
        geodetic[2] = std::abs(z) - std::abs(b);
        return;
    }
    const double E = (b * z - (a * a - b * b)) / (a * r);
    const double F = (b * z + (a * a - b * b)) / (a * r);
    const double P = 4.0 * (E * F + 1.0) / 3.0;
    const double Q = 2.0 * (E * E - F * F);
    const double D = P * P * P + Q * Q;
    double v;
    if (D >= 0.0) {
        const double sd = std::sqrt(D);
        v = std::cbrt(sd - Q) - std::cbrt(sd + Q);
    } else {
        const double sp = std::sqrt(-P);
        v = 2.0 * sp * std::cos(std::acos(Q / (P * sp)) / 3.0);
    }
    if (v * v < std::abs(P))
        v = -(v * v * v + 2.0 * Q) / (3.0 * P);
    const double G = (E + std::sqrt(E * E + v)) / 2.0;
    const double t = std::sqrt(G * G + (F - v * G) / (2.0 * G - E)) - G;
    const double lat = std::atan((1.0 - t * t) * a / (2.0 * b * t));
    geodetic[2] = (r - a * t) * std::cos(lat) + (z - b) * std::sin(lat);
    double lon = std::atan2(y, x);
    if (lon < 0.0)
        lon += 2.0 * pi;
    geodetic[0] = lon;
    geodetic[1] = lat;
}

void qwcs_lonlat2geo(double longitude, double latitude, double altitude, double geocentric[3])
{
    double lon = longitude * pi / 180.0;
    if (lon < 0.0)
        lon += 2.0 * pi;
    const double geodetic[3] = {lon, latitude * pi / 180.0, altitude * 1000.0};
    qwcs_lla2xyz(geodetic, geocentric, qwcs_earth_radius, qwcs_earth_flattening);
}

void qwcs_geo2lonlat(const double geocentric[3], std::string &longitude, std::string &latitude,
                     double &altitude)
{
    double geodetic[3];
    qwcs_xyz2lla(geocentric, geodetic, qwcs_earth_radius, qwcs_earth_flattening);
    double lon = geodetic[0];
    if (lon > pi)
        lon -= 2.0 * pi;
    sexag(longitude, lon, 360);
    sexag(latitude, geodetic[1], 360);
    altitude = geodetic[2];
}
