// The procedural interface: versions, settings, dispatch, printouts and the
// 1985 model.
#include <cmath>
#include <cstring>

#include "atm_fixture.h"
#include "atmosphere/atm1985.h"
#include "interpreter/variables/dictionary.h"
#include "test_support.h"

using Interface = AtmTest;

namespace {
struct Out {
    float temi = -1, tatm = -1, tauox = -1, tauw = -1, taut = -1;
    std::int32_t ier = -1;
};
Out transm(float water, float airmass, float freq, float tatm_before = -1) {
    Out o;
    o.tatm = tatm_before;
    atm_transm_0d(water, airmass, freq, o.temi, o.tatm, o.tauox, o.tauw, o.taut, o.ier);
    return o;
}
const float site_p = 1013.0f * std::pow(2.0f, -2.5f / 5.5f);
} // namespace

TEST_F(Interface, VersionKeywords) {
    // The catalogues are incomplete: the program starts with 1985.
    EXPECT_EQ(atm_get_version(), "1985");
    struct Case {
        const char *word;
        const char *version;
    } cases[] = {{"N", "2009"}, {"O", "1985"}, {"2", "2009"}, {"19", "1985"}, {"2009", "2009"}, {"OLD", "1985"}};
    for (const auto &c : cases) {
        bool error = false;
        atm_setup(c.word, error);
        EXPECT_FALSE(error) << c.word;
        EXPECT_EQ(atm_get_version(), c.version) << c.word;
    }
    for (const char *bad : {"", "X", "2010"}) {
        bool error = false;
        atm_setup(bad, error);
        EXPECT_TRUE(error) << bad;
        EXPECT_EQ(atm_get_version(), "1985") << bad;
    }
    messages();
    use("NEW");
    EXPECT_EQ(messages(), std::vector<std::string>{"W-ATM,  Version 2009: line catalogues incomplete (H2O 28/522, "
                                                   "HDO 4/58, O3 6/5163 lines), opacities approximate"});
    atm_atmosp(275.0f, site_p, 2.5f);
    EXPECT_TRUE(said("W-ATM,  " + atm_catalogue_warning()));
    messages();
    atm_atmosp(275.0f, site_p, 2.5f);
    EXPECT_TRUE(messages().empty()) << "the profile warning comes once a run";
}

TEST_F(Interface, AtmosphereTypesOfThe2009Profile) {
    use("2009");
    std::memcpy(atm_version.ctype, "trop                ", 20);
    atm_atmosp(275.0f, site_p, 2.5f);
    std::int32_t code = 0;
    float h, w, t, top, dp, f;
    atm_2009_atmosp_get(code, h, w, t, top, dp, f);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(atm_2009_has_profile());
    std::memcpy(atm_version.ctype, "MIDLAT              ", 20);
    karven_test::CaptureStdout out;
    atm_atmosp(280.0f, site_p, 2.5f);
    const std::string text = out.take();
    EXPECT_NE(text.find("E-ATM_ATMOSP,  Unrecognized atmosphere type \"MIDLAT\"\n"), std::string::npos) << text;
    atm_2009_atmosp_get(code, h, w, t, top, dp, f);
    EXPECT_EQ(code, 1);
    // A code the types do not know.
    atm_2009_atmosp_set(6, h, w, t, top, dp, f);
    bool error = false;
    karven_test::CaptureStdout out2;
    atm_atmosp_variables_get(error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out2.take(), "E-ATM_ATMOSP,  Unrecognized atmosphere type 6\n");
}

TEST_F(Interface, Printouts) {
    bool error = false;
    {
        karven_test::CaptureStdout out;
        atm_print(error);
        EXPECT_EQ(out.take(), "ATM%VERSION                   1985        Current version in use\n");
    }
    use("2009");
    std::memcpy(atm_version.ctype, "SUBARCTICSUMMER     ", 20);
    karven_test::CaptureStdout out;
    atm_print(error);
    EXPECT_EQ(out.take(),
              "ATM%VERSION                   2009        Current version in use\n"
              "ATM%PROFILE%TYPE      SUBARCTICSUM        Atmospheric type\n"
              "ATM%PROFILE%HUMIDITY         1.000    [%] Ground relative humidity (indication)\n"
              "ATM%PROFILE%WVSH             2.000   [km] Water vapor scale height\n"
              "ATM%PROFILE%TLR             -5.600 [K/km] Tropospheric lapse rate\n"
              "ATM%PROFILE%TOP             48.000   [km] Upper atm. boundary for calculations\n"
              "ATM%PROFILE%DP              10.000  [hPa] Primary pressure step\n"
              "ATM%PROFILE%DP_FACTOR        1.200     [] Pressure step ratio between two consecutive layers\n");
    karven_test::CaptureStdout out2;
    atm_2009_atmosp_print();
    EXPECT_EQ(out2.take(), " Atmosphere type           = midlatSummer\n"
                           " Humidity                  = 1%\n"
                           " Water vapor scale height  = 2km\n"
                           " Tropospheric lapse rate   = -5.6K/km\n"
                           " Upper atmosphere boundary = 48km\n"
                           " Primary pressure step     = 10mb\n"
                           " Pressure step ratio       = 1.2\n");
}

TEST_F(Interface, ModelVariables) {
    bool error = false;
    atm_zibvariables(error);
    ASSERT_FALSE(error);
    for (const char *name : {"ATM%MODEL%VERSION", "ATM%MODEL%PROFILE%TYPE", "ATM%MODEL%PROFILE%DP_FACTOR"})
        EXPECT_TRUE(zib_varexist(name)) << name;
    atm_message_set_id(3);
    EXPECT_EQ(messages(), std::vector<std::string>{"D-ATM_MESSAGE_SET_ID,  Now use id #  3"});
}

TEST_F(Interface, ArraysAndPaths) {
    atm_atmosp(275.0f, site_p, 2.5f);
    std::vector<float> f(10, 230.0f), a(10), b(10), c(10), d(10), e(10), tauw(9, 7.0f);
    std::vector<std::int32_t> ier(10, 0);
    karven_test::CaptureStdout out;
    atm_transm_1d(1.0f, 1.0f, f, a, b, c, tauw, e, ier);
    EXPECT_EQ(out.take(), "E-ATM_TRANSM_1D,  Frequency array and output arrays do not match\n");
    EXPECT_EQ(ier, std::vector<std::int32_t>(10, 1));
    EXPECT_EQ(tauw, std::vector<float>(9, 7.0f));
    std::vector<float> tw(10);
    atm_transm_1d(1.0f, 1.0f, f, a, b, c, tw, e, ier);
    EXPECT_EQ(ier, std::vector<std::int32_t>(10, 0));
    EXPECT_EQ(tw[9], transm(1.0f, 1.0f, 230.0f).tauw);

    float path = 0.0f;
    std::int32_t code = 9;
    atm_path(1.0f, 1.0f, 230.0f, path, code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(path, 100.0f);
    use("2009");
    atm_atmosp(275.0f, site_p, 2.5f);
    path = 42.0f;
    atm_path(1.0f, 1.0f, 230.0f, path, code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(path, 42.0f);
    EXPECT_TRUE(said("E-ATM_2009_PATH,  Not yet implemented"));
    // Below one airmass the 2009 brightness is invalid, the call is not.
    const Out o = transm(1.0f, 0.9f, 230.0f);
    EXPECT_EQ(o.temi, -999.0f);
    EXPECT_EQ(o.ier, 0);
}

TEST_F(Interface, TransmissionWithoutA2009Profile) {
    use("2009");
    const Out o = transm(1.0f, 1.0f, 230.0f);
    EXPECT_EQ(o.ier, 1);
    EXPECT_TRUE(said("E-ATM_2009_TRANSM,  Error in ATM processing"));
}

TEST_F(Interface, The1985ModelItsCodesAndRefractivity) {
    // Before any profile: code 1, nothing, tatm kept.
    Out o = transm(1.0f, 1.0f, 230.0f, 77.0f);
    EXPECT_EQ(o.ier, 1);
    EXPECT_EQ(o.taut, 0.0f);
    EXPECT_EQ(o.temi, 0.0f);
    EXPECT_EQ(o.tatm, 77.0f);
    atm_atmosp(275.0f, site_p, 2.5f);
    o = transm(0.0f, 1.0f, 230.0f, 77.0f);
    EXPECT_EQ(o.ier, 3);
    EXPECT_EQ(o.tauw, 0.0f);
    EXPECT_EQ(o.tatm, 77.0f);
    EXPECT_GT(o.temi, 0.0f);
    // Zenith opacities: the slant ones divided by the airmass.
    const Out one = transm(1.0f, 1.0f, 230.0f), two = transm(1.0f, 2.0f, 230.0f);
    EXPECT_NEAR(two.taut, one.taut, 1e-6f);
    EXPECT_GT(two.temi, one.temi);
    EXPECT_FLOAT_EQ(refract_vapor(18.0f), 115.68f);
    EXPECT_FLOAT_EQ(refract_vapor(500.0f), 134.96f);
    EXPECT_FLOAT_EQ(refract_vapor(380.0f), 121.89f + (380.0f - 378.72f) / (381.35f - 378.72f) * (119.29f - 121.89f));
    // At one airmass the path is the sum of the layers' 1e-6 N H.
    float path = 0.0f;
    std::int32_t ier = 0;
    atm_path(1.0f, 1.0f, 100.0f, path, ier);
    float sum = 0.0f;
    const auto &L = atm_1985_layers;
    for (int i = 0; i < L.np; ++i)
        sum += 1e-6f * refract_total(100.0f, L.p[i], 0.004614f * L.t[i] * L.r[i], L.t[i]) * L.h[i];
    EXPECT_NEAR(path, sum, 1e-3f);
    // Heights below 2 km use the rows at 0, 1 and 2 km.
    float p1, t1, d1;
    ase45(p1, t1, d1, 1.0f);
    EXPECT_NEAR(p1, 897.34f, 0.01f);
    EXPECT_NEAR(t1, 268.65f, 0.001f);
    asj45(p1, t1, d1, 10.0f);
    EXPECT_NEAR(p1, 280.904f, 0.01f);
}

TEST_F(Interface, BothVersionsShowTheLinesAndAgreeInTheWindows) {
    for (const char *v : {"1985", "2009"}) {
        use(v);
        atm_atmosp(275.0f, site_p, 2.5f);
        // Water lines and oxygen lines stand above their surroundings.
        for (float line : {22.235f, 183.31f, 325.15f, 556.94f}) {
            const float at = transm(1.0f, 1.0f, line).tauw;
            EXPECT_GT(at, transm(1.0f, 1.0f, line - 8.0f).tauw) << v << " " << line;
            EXPECT_GT(at, transm(1.0f, 1.0f, line + 8.0f).tauw) << v << " " << line;
        }
        for (float line : {60.0f, 118.75f}) {
            const float at = transm(1.0f, 1.0f, line).tauox;
            EXPECT_GT(at, 10.0f * transm(1.0f, 1.0f, line - 15.0f).tauox) << v << " " << line;
            EXPECT_GT(at, 10.0f * transm(1.0f, 1.0f, line + 15.0f).tauox) << v << " " << line;
        }
    }
    // In the windows the two versions agree to better than a factor 2.
    for (float f : {100.0f, 230.0f, 345.0f}) {
        use("1985");
        atm_atmosp(275.0f, site_p, 2.5f);
        const float old = transm(1.0f, 1.0f, f).taut;
        use("2009");
        atm_atmosp(275.0f, site_p, 2.5f);
        const Out now = transm(1.0f, 1.0f, f);
        EXPECT_EQ(now.ier, 0);
        EXPECT_LT(now.taut / old, 2.0f) << f;
        EXPECT_GT(now.taut / old, 0.5f) << f;
        // The atmosphere's temperature follows from the emission.
        EXPECT_NEAR(now.tatm, now.temi / (1.0 - std::exp(-now.taut)), 1e-3);
    }
}
