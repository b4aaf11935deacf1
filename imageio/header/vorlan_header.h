#pragma once
// The image header record: the in-memory header of one image, cube, table or
// UV table, passed by every routine of the image library and its callers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One telescope of a header.
struct vorlan_telescope {
    double lon = 0.0;
    double lat = 0.0;
    float alt = 0.0f;
    float diam = 0.0f;
    std::string name; // at most 12 characters, blank when empty
};

inline constexpr int vorlan_maxdim = 7;
inline constexpr int vorlan_ncodes = 28; // UV column codes 1..28

// Kinds of data (type_qdf).
inline constexpr int qdf_kind_image = 0;
inline constexpr int qdf_kind_uvt = 10;
inline constexpr int qdf_kind_tuv = -10;
inline constexpr int qdf_kind_table = 20;
inline constexpr int qdf_kind_votable = -20;

// Codes of last_error.
inline constexpr int code_read_data = -1;
inline constexpr int code_read_header = -2;
inline constexpr int code_update_header = -3;
inline constexpr int code_write_header = -4;
inline constexpr int code_write_data = -5;
inline constexpr int code_read_vmimage = -6;
inline constexpr int code_free_image = -7;
inline constexpr int code_create_image = -8;
inline constexpr int code_missing_column = -9;
inline constexpr int code_extra_column = -10;

// The general sub-record: the header proper, in sections. A section's word
// count (the *_words fields) is 0 when the section is absent. Arrays here are
// 0-based: dim[0] is the size of axis 1; column_pointer[c-1] belongs to the
// column code c.
struct vorlan_vrl {
    // general
    std::int32_t form = -11;
    std::int64_t ndb = 0;
    std::int32_t nhb = 2;
    std::int32_t version_qdf = 20;
    std::int32_t type_qdf = 0;
    std::int32_t gene = 16;
    std::int32_t ndim = 0;
    std::array<std::int64_t, 7> dim{};
    // blanking: blank[0] value, blank[1] tolerance (negative: no blanking)
    std::int32_t blan_words = 2;
    std::array<float, 2> blank{1.23456e38f, -1.0f};
    // extrema
    std::int32_t extr_words = 0;
    float min = 0.0f;
    float max = 0.0f;
    std::array<std::int64_t, 7> minloc{};
    std::array<std::int64_t, 7> maxloc{};
    // conversion: convert[k] = {reference pixel, value there, increment} of axis k+1
    std::int32_t conv_words = 42;
    std::array<std::array<double, 3>, 7> convert{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1},
                                                  {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
    double &ref(int k) { return convert[k][0]; } // k 0-based axis
    double &val(int k) { return convert[k][1]; }
    double &inc(int k) { return convert[k][2]; }
    double ref(int k) const { return convert[k][0]; }
    double val(int k) const { return convert[k][1]; }
    double inc(int k) const { return convert[k][2]; }
    // description (the texts live in the record's character part)
    std::int32_t desc_words = 24;
    // position
    std::int32_t posi_words = 15;
    double ra = 0.0, dec = 0.0, lii = 0.0, bii = 0.0;
    float epoc = -1000.0f;
    // projection
    std::int32_t proj_words = 9;
    double a0 = 0.0, d0 = 0.0, angle = 0.0;
    std::int32_t ptyp = 0, x_axis = 0, y_axis = 0;
    // spectroscopy
    std::int32_t spec_words = 14;
    double freqres = 0.0, imagfre = 0.0, restfre = 0.0;
    float velres = 0.0f, veloff = 0.0f, doppler = 0.0f;
    std::int32_t f_axis = 0;
    std::int32_t vtype = 1;
    // resolution
    std::int32_t reso_words = 0;
    float major = 0.0f, minor = 0.0f, pa = 0.0f;
    // noise
    std::int32_t nois_words = 0;
    float noise = 0.0f, rms = 0.0f;
    // proper motion
    std::int32_t astr_words = 0;
    float mura = 0.0f, mudec = 0.0f, parallax = 0.0f;
    // telescopes
    std::int32_t tele_words = 0;
    std::int32_t nteles = 0;
    std::int32_t tele_marker = 1000;
    std::vector<vorlan_telescope> teles;
    // UV
    std::int32_t uvda_words = 0;
    std::int32_t version_uv = 22;
    std::int32_t nchan = 0;
    std::int64_t nvisi = 0;
    std::int32_t nstokes = 0;
    std::int32_t natom = 0;
    float basemin = 0.0f, basemax = 0.0f;
    std::int32_t fcol = 0, lcol = 0, nlead = 7, ntrail = 0;
    std::array<std::int32_t, 28> column_pointer{};
    std::array<std::int32_t, 28> column_size{};
    std::int32_t order = 0;
    std::int32_t nfreq = 0;
    std::array<std::int32_t, 4> atoms{};
    std::vector<double> freqs;
    std::vector<std::int32_t> stokes;
};

// A data array owned by a header. Copying a header never copies its data:
// a copy starts empty.
template <class T, int Rank>
struct qdf_owned_array {
    std::vector<T> data;
    std::array<std::int64_t, Rank> shape{};
    qdf_owned_array() = default;
    qdf_owned_array(const qdf_owned_array &) {}
    qdf_owned_array &operator=(const qdf_owned_array &other) {
        if (this != &other) release();
        return *this;
    }
    qdf_owned_array(qdf_owned_array &&) noexcept = default;
    qdf_owned_array &operator=(qdf_owned_array &&) noexcept = default;
    bool allocated() const { return !data.empty(); }
    void release() {
        std::vector<T>().swap(data);
        shape = {};
    }
};

struct vorlan_header {
    // character part (texts held without trailing blanks; 12 characters on disk)
    std::string file;
    std::string type = "VORLAN_IMAGE";
    std::string unit;
    std::array<std::string, 7> code;
    std::string system;
    std::string source;
    std::string line;
    // placement part
    void *data_address = nullptr;
    std::int64_t data_size = 0;
    std::int32_t slot = 0;
    std::int32_t memory_slot = 0;
    bool read_only = true;
    // the header proper
    vorlan_vrl vrl;
    // data part
    std::array<std::int64_t, 7> blc{};
    std::array<std::int64_t, 7> trc{};
    std::int32_t status = 1;
    std::int32_t last_error = 0;
    qdf_owned_array<float, 1> r4_1d;
    qdf_owned_array<float, 2> r4_2d;
    qdf_owned_array<float, 3> r4_3d;
    qdf_owned_array<float, 4> r4_4d;
    qdf_owned_array<double, 1> r8_1d;
    qdf_owned_array<double, 2> r8_2d;
    qdf_owned_array<double, 3> r8_3d;
    qdf_owned_array<double, 4> r8_4d;
    qdf_owned_array<std::int32_t, 1> i4_1d;
    qdf_owned_array<std::int32_t, 2> i4_2d;
    qdf_owned_array<std::int32_t, 3> i4_3d;
    qdf_owned_array<std::int32_t, 4> i4_4d;
};

// Initialisation; kind is one of "IMAGE", "UVT", "TUV", "TABLE", "VOTABLE",
// or empty for an image header. Any other kind ends the program.
void vorlan_null(vorlan_header &h, std::string_view kind = {});
void qio_zero_vorlan(vorlan_header &h);
void qio_init_vorlan(vorlan_header &h);

void qdf_trim_header(vorlan_header &h, int rank, bool &error);
void sub_trim_header(std::string_view facility, vorlan_header &h, int rank, bool &error);
void qdf_get_extrema(vorlan_header &h, bool &error);
void qdf_get_baselines(vorlan_header &h, bool &error);
void vorlan_error(const vorlan_header &h, std::string_view facility, bool &error);
int qio_word_length(const vorlan_header &h);

// Releases the twelve owned data arrays.
void qdf_release_data(vorlan_header &h);

// Copies (header copies own their arrays; data never travel with a header).
void qdf_copy_header(const vorlan_header &in, vorlan_header &out, bool &error);
void qdf_copy_vrl(const vorlan_header &in, vorlan_header &out, bool &error);
void qdf_setuv(vorlan_header &h, bool &error);
void qdf_uv_shift_columns(const vorlan_header &in, vorlan_header &out);
