#pragma once
// The atmosphere model's procedural interface: the version choice ("1985" or
// "2009"), the site's profile, zenith opacities, emission and excess path at
// one or many frequencies, the settings of the 2009 profile with their
// ATM%MODEL% variables, the printout, the package record and the messages.
//
// Units are fixed: temperatures K, pressures hPa, altitudes km, water mm of
// precipitable water, frequencies GHz, opacities nepers at the zenith,
// emission K, path cm. ier is 0 on success.
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct qpack_record;

// Module atm_version: the version code and the user-visible copy of the 2009
// profile settings (ATM%MODEL% maps these in place).
struct atm_version_record {
    char version[4];
    char ctype[20];
    float humidity = 0.0f;
    float wvsh = 0.0f;
    float tlr = 0.0f;
    float top = 0.0f;
    float p_step = 0.0f;
    float p_step_factor = 0.0f;
};
extern atm_version_record atm_version;

// The version in force when the program starts: "2009" when the line
// catalogues are complete, else "1985".
std::string_view atm_default_version();

// Version choice.
void atm_setup(std::string_view keyword, bool &error);
std::string atm_get_version();
void atm_get_version(std::string &version);

// Profile and transmission, dispatched on the version.
void atm_atmosp(float t, float p, float h);
void atm_transm_0d(float water, float airmass, float freq, float &temi, float &tatm, float &tauox,
                   float &tauw, float &taut, std::int32_t &ier);
void atm_transm_1d(float water, float airmass, std::span<const float> freq, std::span<float> temi,
                   std::span<float> tatm, std::span<float> tauox, std::span<float> tauw, std::span<float> taut,
                   std::span<std::int32_t> ier);
void atm_path(float water, float airmass, float freq, float &path, std::int32_t &ier);

// Settings of the 2009 profile.
void atm_atmosp_variables_get(bool &error);
void atm_atmosp_variables_set(bool &error);
// direction true: code to name (blank-padded to 20 characters); false: name to code.
void atm_20xx_atmosp_type(std::int32_t &code, std::string &name, bool direction, bool &error);
void atm_atmosp_get(std::string &ctype, float &humidity, float &wvsh, float &tlr, float &top, float &dp,
                    float &dp_factor, bool &error);
void atm_atmosp_set(std::string_view ctype, float humidity, float wvsh, float tlr, float top, float dp,
                    float dp_factor, bool &error);
void atm_zibvariables(bool &error);
void atm_print(bool &error);

// Glue to the model classes (version 2009).
void atm_2009_atmosp_get(std::int32_t &code, float &humidity, float &wvsh, float &tlr, float &top, float &p_step,
                         float &p_step_factor);
void atm_2009_atmosp_set(std::int32_t code, float humidity, float wvsh, float tlr, float top, float p_step,
                         float p_step_factor);
void atm_2009_atmosp_print();
void atm_2009_atmosp(float t, float p, float h);
void atm_2009_transm(float water, float airmass, float freq, float &temi, float &tatm, float &tauox,
                     float &tauw, float &taut, std::int32_t &ier);
void atm_2009_path(float water, float airmass, float freq, float &path, std::int32_t &ier);
// Whether a 2009 profile exists.
bool atm_2009_has_profile();

// Package and messages.
void atm_pack_set(qpack_record &record);
void atm_pack_init(int id, bool &error);
void atm_message_set_id(int id);
void atm_message(int severity, std::string_view routine, std::string_view text);
void atm_c_message_set_id(int id);
void atm_c_message(int severity, const char *routine, const char *format, ...) __attribute__((format(printf, 3, 4)));

// The warning given when version 2009 runs on incomplete line catalogues
// (empty when they are complete).
std::string atm_catalogue_warning();

// Start values of every module of the model (version, settings, profiles,
// table, message identities): for tests.
void atm_reset_for_tests();
