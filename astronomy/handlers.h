#pragma once
// Command handlers reached from the astronomy package's languages.
#include <string>
#include <string_view>

using stelo_handler = void (*)(const std::string &line, bool &error);

// STELO\ commands.
void stelo_atm(const std::string &line, bool &error);
void stelo_catalog(const std::string &line, bool &error);
void stelo_j2000(const std::string &line, bool &error);
void stelo_convert(const std::string &line, bool &error);
void stelo_constell(const std::string &line, bool &error);
void stelo_header(const std::string &line, bool &error);
void stelo_frame(const std::string &line, bool &error);
void stelo_horizon(const std::string &line, bool &error);
void stelo_observatory_command(const std::string &line, bool &error);
void stelo_planet(const std::string &line, bool &error);
void stelo_set_command(const std::string &line, bool &error);
void stelo_show(const std::string &line, bool &error);
void stelo_source(const std::string &line, bool &error);
void stelo_time(const std::string &line, bool &error);
void stelo_uv(const std::string &line, bool &error);
void stelo_uv_doppler(const std::string &line, bool &error);

// Set-up planner of the extended interferometer (ULMOROFFLINE\, ULMORONLINE\).
void ulmor_list(const std::string &line, bool &error);
void ulmor_changevelo(const std::string &line, bool &error);
void ulmor_plot(const std::string &line, bool &error);
void ulmor_reset(const std::string &line, bool &error);
void ulmor_spw(const std::string &line, bool &error);
void ulmor_tsys(const std::string &line, bool &error);
void rec_ulmor(const std::string &line, bool &error);
void rec_ulmor_online(const std::string &line, bool &error);
void ulmor_show_online(const std::string &line, bool &error);
void ulmor_spw_online(const std::string &line, bool &error);
void ulmor_setup_file(std::string_view command, const std::string &line, bool setup, bool &error);
void ulmor_reset_setup(bool setup, bool &error);

// Receiver and backend tuning (SVKI\, ALMA\, KOLM\ and BASEBANDS).
void svki_line(const std::string &line, bool &error);
void svki_narrow(const std::string &line, bool &error);
void svki_print(const std::string &line, bool &error);
void svki_spectral(const std::string &line, bool &error);
void svki_broma(const std::string &line, bool &error);
void svki_plot(const std::string &line, bool &error);
void stelo_line(const std::string &line, bool &error);
void line_auto(const std::string &line, bool &error);
void alma_line(const std::string &line, bool &error);
void alma_baseband(const std::string &line, bool &error);
void alma_spectral(const std::string &line, bool &error);
void kolm_backend(const std::string &line, bool &error);
void kolm_oska(const std::string &line, bool &error);
void stelo_baseband(const std::string &line, bool &error);
void kolm_reset_oska(bool setup, bool &error);
