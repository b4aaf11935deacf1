// Version 2009 of the procedural interface: the profile settings of the
// model classes, the current profile and the requests answered by building
// a refractive-index profile and a sky status for one frequency.
#include <cmath>
#include <exception>
#include <stdexcept>
#include <iostream>
#include <memory>

#include "atmosphere/atm.h"
#include "atmosphere/model/ATMSkyStatus.h"
#include "system/message.h"

namespace {

struct settings_2009 {
    std::int32_t atm_type = 2; // midlatSummer
    float humidity = 1.0f;
    float wvsh = 2.0f;
    float tlr = -5.6f;
    float atm_top = 48.0f;
    float p_step = 10.0f;
    float p_step_factor = 1.2f;
};

settings_2009 s;
std::unique_ptr<atm::AtmProfile> s_current_atm_profile;
bool warned_incomplete = false;

} // namespace

void atm_2009_reset_for_tests() {
    s = settings_2009{};
    s_current_atm_profile.reset();
    warned_incomplete = false;
}

bool atm_2009_has_profile() { return s_current_atm_profile != nullptr; }

void atm_2009_atmosp_get(std::int32_t &code, float &humidity, float &wvsh, float &tlr, float &top, float &p_step,
                         float &p_step_factor) {
    code = s.atm_type;
    humidity = s.humidity;
    wvsh = s.wvsh;
    tlr = s.tlr;
    top = s.atm_top;
    p_step = s.p_step;
    p_step_factor = s.p_step_factor;
}

void atm_2009_atmosp_set(std::int32_t code, float humidity, float wvsh, float tlr, float top, float p_step,
                         float p_step_factor) {
    s.atm_type = code;
    s.humidity = humidity;
    s.wvsh = wvsh;
    s.tlr = tlr;
    s.atm_top = top;
    s.p_step = p_step;
    s.p_step_factor = p_step_factor;
}

void atm_2009_atmosp_print() {
    std::cout << " Atmosphere type           = "
              << atm::AtmosphereType::name(static_cast<atm::Atmospheretype>(s.atm_type)) << '\n'
              << " Humidity                  = " << s.humidity << "%\n"
              << " Water vapor scale height  = " << s.wvsh << "km\n"
              << " Tropospheric lapse rate   = " << s.tlr << "K/km\n"
              << " Upper atmosphere boundary = " << s.atm_top << "km\n"
              << " Primary pressure step     = " << s.p_step << "mb\n"
              << " Pressure step ratio       = " << s.p_step_factor << std::endl;
}

void atm_2009_atmosp(float t, float p, float h) {
    if (!warned_incomplete) {
        warned_incomplete = true;
        const std::string warning = atm_catalogue_warning();
        if (!warning.empty()) atm_message(seve.w, "ATM", warning);
    }
    try {
        const atm::Temperature temperature(t, "K");
        const atm::Pressure pressure(p, "mb");
        const atm::Length altitude(h, "km");
        const atm::Humidity humidity(s.humidity, "%");
        const atm::Length wvsh(s.wvsh, "km");
        const atm::Length top(s.atm_top, "km");
        const atm::Pressure step(s.p_step, "mb");
        const double tlr = s.tlr, factor = s.p_step_factor;
        const auto type = static_cast<atm::Atmospheretype>(s.atm_type);
        s_current_atm_profile.reset();
        s_current_atm_profile = std::make_unique<atm::AtmProfile>(altitude, pressure, temperature, tlr, humidity,
                                                                  wvsh, step, factor, top, type);
    } catch (const std::exception &) {
        atm_c_message(seve.e, "ATM_2009_ATMOSP", "Error in ATM processing");
    }
}

void atm_2009_transm(float water, float airmass, float freq, float &temi, float &tatm, float &tauox, float &tauw,
                     float &taut, std::int32_t &ier) {
    try {
        // No profile (none built yet, or the last build failed): nothing to compute.
        if (!s_current_atm_profile) throw std::runtime_error("no profile");
        const atm::Frequency frequency(freq, "GHz");
        const atm::Length column(water, "MM");
        const atm::RefractiveIndexProfile rip(frequency, *s_current_atm_profile);
        atm::SkyStatus sky(rip, column, static_cast<double>(airmass));
        const atm::Opacity dry = sky.getDryOpacity();
        tauox = static_cast<float>(dry.get());
        tauw = static_cast<float>((sky.getH2OLinesOpacity(0) + sky.getH2OContOpacity(0)).get());
        taut = static_cast<float>(((sky.getH2OLinesOpacity(0) + sky.getH2OContOpacity(0)) + sky.getDryOpacity()).get());
        temi = static_cast<float>(
            sky.getTebbSky(0, 0, sky.getUserWH2O(), sky.getAirMass(), 1.0, atm::Temperature(100.0, "K")).get("K"));
        const float e = std::exp(-(taut * airmass));
        tatm = static_cast<float>(static_cast<double>(temi) / (1.0 - static_cast<double>(e)));
        ier = 0;
    } catch (const std::exception &) {
        atm_c_message(seve.e, "ATM_2009_TRANSM", "Error in ATM processing");
        ier = 1;
    }
}

void atm_2009_path(float /*water*/, float /*airmass*/, float /*freq*/, float & /*path*/, std::int32_t &ier) {
    atm_c_message(seve.e, "ATM_2009_PATH", "Not yet implemented");
    ier = 1;
}
