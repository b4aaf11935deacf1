#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "imageio/header/spectral.h"
#include "imageio/header/vorlan_header.h"
#include "imageio_test.h"

namespace {

constexpr double c_kms = 299792.458;

vorlan_header spectrum() {
    vorlan_header h;
    vorlan_null(h);
    h.vrl.ndim = 3;
    h.vrl.f_axis = 3;
    h.code[2] = "FREQUENCY";
    h.vrl.restfre = 100000.0;
    h.vrl.freqres = 0.5;
    h.vrl.velres = static_cast<float>(-0.5 * c_kms / 100000.0);
    h.vrl.convert[2] = {10.0, 99990.0, 0.5};
    h.vrl.veloff = 5.0f;
    h.vrl.reso_words = 3;
    h.vrl.major = 2.0f;
    h.vrl.minor = 1.0f;
    return h;
}

struct UvVersion : ::testing::Test {
    int saved = code_version_uvt_current;
    void TearDown() override { code_version_uvt_current = saved; }
};

TEST(Spectral, FrequencyAxisBecomesVelocity) {
    vorlan_header h = spectrum();
    bool error = false;
    qdf_modify(h, h.vrl.veloff, h.vrl.restfre, "VELOCITY", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.code[2], "VELOCITY");
    EXPECT_DOUBLE_EQ(h.vrl.ref(2), (100000.0 - 99990.0) / 0.5 + 10.0);
    EXPECT_EQ(h.vrl.val(2), 5.0);
    EXPECT_EQ(h.vrl.inc(2), h.vrl.velres);
    // and back
    qdf_modify(h, h.vrl.veloff, h.vrl.restfre, "FREQUENCY", error);
    EXPECT_DOUBLE_EQ(h.vrl.ref(2), 30.0);
    EXPECT_EQ(h.vrl.val(2), 100000.0);
    EXPECT_EQ(h.vrl.inc(2), 0.5);
}

TEST(Spectral, ElementaryChanges) {
    double ref = 10.0, rest = 100.0, imag = 0.0;
    float velres = 0.0f;
    bool error = false;
    modify_rest_frequency(101.0, ref, rest, imag, 0.5, velres, error);
    EXPECT_EQ(ref, 12.0);
    EXPECT_EQ(imag, 0.0);
    EXPECT_EQ(rest, 101.0);
    EXPECT_FLOAT_EQ(velres, static_cast<float>(-0.5 * c_kms / 101.0));
    imag = 90.0;
    modify_rest_frequency(102.0, ref, rest, imag, 0.5, velres, error);
    EXPECT_EQ(imag, 89.0);

    double fres = -1.0, refchan = 0.0;
    float veloff = 0.0f;
    modify_frame_velocity(30.0f, refchan, 100.0, fres, veloff, velres, error);
    EXPECT_DOUBLE_EQ(fres, -1.0 / (1.0 - 30.0 / c_kms));
    EXPECT_EQ(veloff, 30.0f);
    EXPECT_DOUBLE_EQ(refchan, (100.0 / -1.0) * (0.0 - 30.0) / c_kms);

    float major = 2.0f, minor = 1.0f;
    qdf_modify_resolution(100.0, 200.0, major, minor, error);
    EXPECT_EQ(major, 1.0f);
    EXPECT_EQ(minor, 0.5f);
    EXPECT_FALSE(error);
}

TEST(Spectral, ModifyRefusesWithoutChangingTheHeader) {
    struct Case {
        const char *what;
        const char *unit;
        const char *text;
    } cases[] = {
        {"unit", "CHANNEL", "E-QIO_FRAME,  Spectroscopic axis unit can only be changed to FREQUENCY or VELOCITY\n"},
        {"axis", "VELOCITY", "E-QIO_FRAME,  Can not change RA spectroscopic axis to VELOCITY\n"},
        {"nospec", "", "E-QIO_FRAME,  Vorlan Header has no spectroscopic section\n"},
        {"noaxis", "", "E-QIO_FRAME,  Vorlan Header has no Frequency/Velocity axis\n"},
        {"other", "", "E-QIO_FRAME,  Frequency/Velocity axis is neither FREQUENCY nor VELOCITY but LAMBDA\n"},
    };
    for (const auto &c : cases) {
        vorlan_header h = spectrum();
        const std::string what = c.what;
        if (what == "axis") h.code[2] = "RA";
        if (what == "nospec") h.vrl.spec_words = 0;
        if (what == "noaxis") h.vrl.f_axis = 0;
        if (what == "other") h.code[2] = "LAMBDA";
        const vorlan_header before = h;
        bool error = false;
        EXPECT_EQ(captured([&] { qdf_modify(h, 30.0f, 101000.0, c.unit, error); }), c.text) << what;
        EXPECT_TRUE(error);
        EXPECT_EQ(h.vrl.convert, before.vrl.convert);
        EXPECT_EQ(h.vrl.restfre, before.vrl.restfre);
        EXPECT_EQ(h.code[2], before.code[2]);
    }
}

TEST_F(UvVersion, UvTables) {
    code_version_uvt_current = 22;
    vorlan_header h;
    vorlan_null(h, "UVT");
    h.code[0] = "UV-DATA";
    h.vrl.f_axis = 1;
    h.vrl.restfre = 100.0;
    h.vrl.freqres = 0.01;
    h.vrl.veloff = 10.0f;
    h.vrl.convert[0] = {6.0, 100.0 * (1.0 - 10.0 / c_kms), 0.01};
    h.vrl.spec_words = 14;
    bool error = false;
    const std::string out = captured([&] { qdf_modify(h, 10.0f, 100.0, error); });
    EXPECT_TRUE(error);
    EXPECT_EQ(out,
              "E-QIO_FRAME,  Rest frequency is not matching Frequency at reference channel\n"
              "I-QIO_FRAME,   probably due to confusion between LSRK and Source frame\n"
              "I-QIO_FRAME,   Set (headername)%convert[2,1] = (header)%RESTFRE to correct the problem\n");

    // from version 2.0 to 2.2
    vorlan_header t;
    vorlan_null(t, "UVT");
    t.vrl.version_uv = 20;
    t.vrl.convert[0] = {1.0, 100.01, 0.01};
    t.vrl.restfre = 100.0;
    t.vrl.freqres = 0.01;
    qdf_uv_doppler(t, 22);
    EXPECT_NEAR(t.vrl.doppler, 0.0001, 1e-7);
    EXPECT_EQ(t.vrl.val(0), 100.0);
    EXPECT_EQ(t.vrl.version_uv, 22);
    // back to 2.0: the observed frequency returns
    qdf_uv_doppler(t, 20);
    EXPECT_NEAR(t.vrl.val(0), 100.01, 1e-6);
    EXPECT_EQ(t.vrl.version_uv, 20);
    // a Doppler column forbids leaving 2.2
    qdf_uv_doppler(t, 22);
    t.vrl.column_pointer[8] = 8;
    EXPECT_EQ(captured([&] { qdf_uv_doppler(t, 20); }),
              "E-QDF_UV_DOPPLER,  Table has Doppler tracking column, no change of UV version\n");
    EXPECT_EQ(t.vrl.version_uv, 22);

    // observed frequency of a channel
    vorlan_header f;
    vorlan_null(f, "UVT");
    f.vrl.nchan = 11;
    f.vrl.restfre = 100.0;
    f.vrl.freqres = 1.0;
    f.vrl.convert[0] = {1.0, 100.0, 1.0};
    EXPECT_DOUBLE_EQ(qdf_uv_frequency(f), 105.0);
    EXPECT_DOUBLE_EQ(qdf_uv_frequency(f, 3.0), 102.0);
    f.vrl.nfreq = 3;
    f.vrl.freqs = {50.0, 60.0, 70.0};
    f.vrl.doppler = 0.5f;
    EXPECT_DOUBLE_EQ(qdf_uv_frequency(f, 2.4), 90.0);
}

TEST_F(UvVersion, SetVersion) {
    int v = 0;
    EXPECT_EQ(captured([] { qdf_set_uvt_version("doppler"); }), "I-QDF,  UV version Doppler V2.1\n");
    qdf_get_uvt_version(v);
    EXPECT_EQ(v, 21);
    EXPECT_EQ(captured([] { qdf_set_uvt_version("3.0"); }),
              "W-QDF,  Unsupported UVT version 3.0\nI-QDF,  UV version Doppler V2.1\n");
    qdf_get_uvt_version(v);
    EXPECT_EQ(v, 21);
    captured([] { qdf_set_uvt_version("   "); });
    qdf_get_uvt_version(v);
    EXPECT_EQ(v, 21);
    EXPECT_EQ(captured([] { qdf_set_uvt_version("*"); }), "I-QDF,  UV version System V2.2\n");
    EXPECT_EQ(captured([] { qdf_set_uvt_version("2.0"); }), "I-QDF,  UV version Frequency V2.0\n");
    vorlan_header h;
    vorlan_null(h, "UVT");
    EXPECT_EQ(h.vrl.version_uv, 20);
}

} // namespace
