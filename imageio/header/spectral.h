#pragma once
// Spectral axis of a header: frame velocity, rest frequency, frequency or
// velocity axis, beam rescaling; observed frequencies of UV channels; the UV
// table versions and the conversion of UV headers between them.
#include <optional>
#include <string_view>

struct vorlan_header;

inline constexpr double qdf_clight_kms = 299792.458;

// UV table versions: 20 "FREQUENCY", 21 "DOPPLER", 22 "SYSTEM".
inline constexpr int code_version_uvt_freq = 20;
inline constexpr int code_version_uvt_dopp = 21;
inline constexpr int code_version_uvt_syst = 22;
extern int code_version_uvt_current; // one process-wide value, 22 at start

void qdf_set_uvt_version(std::string_view name);
void qdf_get_uvt_version(int &version);

void qdf_modify(vorlan_header &h, float velocity, double frequency, std::string_view unit,
                bool &error);
inline void qdf_modify(vorlan_header &h, float velocity, double frequency, bool &error) {
    qdf_modify(h, velocity, frequency, std::string_view{}, error);
}
void modify_frame_velocity(float velocity, double &refchan, double restfre, double &freqres,
                           float &veloff, float &velres, bool &error);
void modify_rest_frequency(double frequency, double &refchan, double &restfre, double &imagfre,
                           double freqres, float &velres, bool &error);
void qdf_modify_resolution(double old_frequency, double new_frequency, float &major, float &minor,
                           bool &error);

double qdf_uv_frequency(const vorlan_header &h, std::optional<double> channel = std::nullopt);
void qdf_uv_doppler(vorlan_header &h, int version);
