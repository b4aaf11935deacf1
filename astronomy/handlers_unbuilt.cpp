// Handlers whose commands are not built yet: each reports itself and fails.
#include "astronomy/handlers.h"
#include "astronomy/package.h"
#include "system/message.h"

namespace {
void unavailable(std::string_view name, bool &error) {
    stelo_message(seve.e, "STELO", std::string(name) + ": not available in this build");
    error = true;
}
} // namespace


// Commands of the astronomy package.
void stelo_atm(const std::string &, bool &error) { unavailable("stelo_atm", error); }
void stelo_catalog(const std::string &, bool &error) { unavailable("stelo_catalog", error); }
void stelo_j2000(const std::string &, bool &error) { unavailable("stelo_j2000", error); }
void stelo_convert(const std::string &, bool &error) { unavailable("stelo_convert", error); }
void stelo_constell(const std::string &, bool &error) { unavailable("stelo_constell", error); }
void stelo_header(const std::string &, bool &error) { unavailable("stelo_header", error); }
void stelo_frame(const std::string &, bool &error) { unavailable("stelo_frame", error); }
void stelo_horizon(const std::string &, bool &error) { unavailable("stelo_horizon", error); }
void stelo_planet(const std::string &, bool &error) { unavailable("stelo_planet", error); }
void stelo_source(const std::string &, bool &error) { unavailable("stelo_source", error); }
void stelo_uv(const std::string &, bool &error) { unavailable("stelo_uv", error); }
void stelo_uv_doppler(const std::string &, bool &error) { unavailable("stelo_uv_doppler", error); }

// The set-up planner and the receiver and backend tuning.
void ulmor_list(const std::string &, bool &error) { unavailable("ulmor_list", error); }
void ulmor_changevelo(const std::string &, bool &error) { unavailable("ulmor_changevelo", error); }
void ulmor_plot(const std::string &, bool &error) { unavailable("ulmor_plot", error); }
void ulmor_reset(const std::string &, bool &error) { unavailable("ulmor_reset", error); }
void ulmor_spw(const std::string &, bool &error) { unavailable("ulmor_spw", error); }
void ulmor_tsys(const std::string &, bool &error) { unavailable("ulmor_tsys", error); }
void rec_ulmor(const std::string &, bool &error) { unavailable("rec_ulmor", error); }
void rec_ulmor_online(const std::string &, bool &error) { unavailable("rec_ulmor_online", error); }
void ulmor_show_online(const std::string &, bool &error) { unavailable("ulmor_show_online", error); }
void ulmor_spw_online(const std::string &, bool &error) { unavailable("ulmor_spw_online", error); }
void svki_line(const std::string &, bool &error) { unavailable("svki_line", error); }
void svki_narrow(const std::string &, bool &error) { unavailable("svki_narrow", error); }
void svki_print(const std::string &, bool &error) { unavailable("svki_print", error); }
void svki_spectral(const std::string &, bool &error) { unavailable("svki_spectral", error); }
void svki_broma(const std::string &, bool &error) { unavailable("svki_broma", error); }
void svki_plot(const std::string &, bool &error) { unavailable("svki_plot", error); }
void stelo_line(const std::string &, bool &error) { unavailable("stelo_line", error); }
void line_auto(const std::string &, bool &error) { unavailable("line_auto", error); }
void alma_line(const std::string &, bool &error) { unavailable("alma_line", error); }
void alma_baseband(const std::string &, bool &error) { unavailable("alma_baseband", error); }
void alma_spectral(const std::string &, bool &error) { unavailable("alma_spectral", error); }
void kolm_backend(const std::string &, bool &error) { unavailable("kolm_backend", error); }
void kolm_oska(const std::string &, bool &error) { unavailable("kolm_oska", error); }
void stelo_baseband(const std::string &, bool &error) { unavailable("stelo_baseband", error); }
void ulmor_setup_file(std::string_view, const std::string &, bool, bool &error) { unavailable("ulmor_setup_file", error); }
void ulmor_reset_setup(bool, bool &error) { unavailable("ulmor_reset_setup", error); }
void kolm_reset_oska(bool, bool &error) { unavailable("kolm_reset_oska", error); }
