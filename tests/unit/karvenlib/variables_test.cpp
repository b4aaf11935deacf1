// The program's interpreter variables: counts, their fields, reading and
// writing through them, read-only ones and failed definitions.
#include <gtest/gtest.h>

#include <map>

#include "interpreter/core/dispatch.h"
#include "interpreter/variables/access.h"
#include "interpreter/variables/program_variables.h"
#include "karven/core/defaults.h"
#include "karven/core/variables.h"
#include "karven_fixture.h"

namespace {

struct VariablesTest : KarvenTest {
    zib_vardesc desc(std::string_view name, bool &error) {
        zib_vardesc d;
        error = false;
        karven_test::CaptureStdout cap;
        zib_variable_getdesc("TEST", name, false, d, error);
        cap.take();
        return d;
    }
    std::string exec(std::string_view line, bool &error) {
        karven_test::CaptureStdout cap;
        error = false;
        exec_string(line, error);
        return cap.take();
    }
    std::string define(bool &failed) {
        karven_test::CaptureStdout cap;
        failed = false;
        karven_define_variables(failed);
        return cap.take();
    }
};

// The field of a variable and its interpreter type code.
struct field_of {
    const void *address;
    int type;
    std::int64_t elements;
};
field_of field(const karven_variable &v) {
    return std::visit(
        [](auto &&f) -> field_of {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, karven_text_field>) return {f.text, f.length, 1};
            else if constexpr (std::is_same_v<T, zib_logical *>) return {f, zib_type_logi, 1};
            else if constexpr (std::is_same_v<T, std::int32_t *>) return {f, zib_type_inte, 1};
            else if constexpr (std::is_same_v<T, float *>) return {f, zib_type_real, 1};
            else if constexpr (std::is_same_v<T, double *>) return {f, zib_type_dble, 1};
            else return {f.data(), zib_type_dble, static_cast<std::int64_t>(f.size())};
        },
        v.field);
}

} // namespace

TEST(Variables, CountsPerType) {
    std::map<std::string, int> count;
    int read_only = 0;
    for (const auto &v : karven_variables()) {
        const field_of f = field(v);
        const char *kind = f.type > 0 ? "CHARACTER"
                           : f.elements > 1 ? "REAL*8 array"
                           : f.type == zib_type_logi ? "LOGICAL"
                           : f.type == zib_type_inte ? "INTEGER*4"
                           : f.type == zib_type_real ? "REAL*4"
                                                    : "REAL*8";
        ++count[kind];
        if (v.flags & karven_variable_read_only) {
            ++read_only;
            EXPECT_TRUE(v.name == "mcUID1" || v.name == "userID") << v.name;
        }
    }
    EXPECT_EQ(karven_variables().size(), 503u);
    EXPECT_EQ(count["CHARACTER"], 37);
    EXPECT_EQ(count["LOGICAL"], 35);
    EXPECT_EQ(count["INTEGER*4"], 121);
    EXPECT_EQ(count["REAL*4"], 20);
    EXPECT_EQ(count["REAL*8"], 277);
    EXPECT_EQ(count["REAL*8 array"], 13);
    EXPECT_EQ(read_only, 2);
}

TEST_F(VariablesTest, EveryVariableIsItsField) {
    bool failed = false;
    EXPECT_EQ(define(failed), "");
    EXPECT_FALSE(failed);
    for (const auto &v : karven_variables()) {
        bool error = false;
        const zib_vardesc d = desc(v.name, error);
        ASSERT_FALSE(error) << v.name;
        const field_of f = field(v);
        EXPECT_EQ(d.addr, f.address) << v.name;
        EXPECT_EQ(d.type, f.type) << v.name;
        EXPECT_EQ(d.ndim, f.elements > 1 ? 1 : 0) << v.name;
        if (f.elements > 1) {
            EXPECT_EQ(d.dims[0], f.elements) << v.name;
        }
        EXPECT_EQ(d.readonly, (v.flags & karven_variable_read_only) != 0) << v.name;
        EXPECT_EQ(d.status, zib_status_program) << v.name;
    }
}

TEST_F(VariablesTest, NamesAndFields) {
    bool failed = false;
    define(failed);
    // Names whose field has another name, and some that share one field.
    struct { const char *name; const void *field; } rows[] = {
        {"rToAS", &karven_defs.factorr},           {"haveData", &karven_defs.irdat},
        {"haveRGdata", &karven_defs.irg},          {"idFname", karven_defs.fnin.data()},
        {"odFname", karven_defs.fnou.data()},      {"sysDate", karven_sysinfo.sysdatewr.data()},
        {"userID", karven_sysinfo.uid.data()},     {"mcUID1", karven_uid.mcuid1.data()},
        {"SOURCE", karven_tdhea.sourcen.data()},   {"HPBWxAS", &karven_tdhea.hpbwmajorigas},
        {"HPBWyAS", &karven_tdhea.hpbwminorigas},  {"obsDurationS", &karven_tdhea.obstimes},
        {"nrRecAr", &karven_febe.nrrec},           {"frontEnd", karven_febe.frontend.data()},
        {"frontName", karven_febe.frontend.data()}, {"feBand", karven_febe.frontend.data()},
        {"yNasmRefShAS", &karven_febe.gfy0refas},  {"xNasmRefShAS", &karven_febe.gfx0refas},
        {"nrSystOff", &karven_coord.isyst2},       {"vInckms", &karven_coord.zinc},
        {"jdCoo", &karven_coord.jdc},              {"epochCoo", &karven_coord.epochc},
        {"epochObs", &karven_coord.epocho},        {"wobbUsed", &karven_sr.iwobbler},
        {"nDefSubScans", &karven_subspar.nsubscans}, {"nSubScans", &karven_subspar.nosubscans},
        {"nPextr", &karven_mnmx.nzextr},           {"nPgr", &karven_griding.nzgr},
        {"nDgr", &karven_griding.npgr},            {"nDrpGr", &karven_griding.nprpgr},
        {"nDtGr", &karven_griding.nptgr},          {"STATUS", &karven_status.stat},
        {"nrDev", &karven_dev.idev},               {"zTauStart", &karven_weatherpar.zenithtaustart},
        {"zTauEnd", &karven_weatherpar.zenithtauend}, {"rmsDev", &karven_rmspar.drms},
        {"meanVal", &karven_rmspar.dmean},         {"dataSum", &karven_rmspar.dsum},
        {"tStartDAPs1D", &karven_loadapspar.t1startd}, {"tGapSumTotDAPs2S", &karven_loadapspar.t2gapsumtots},
        {"fluxErrJy", &karven_integ.flnegjy},      {"TAUS", karven_weatherpar.taus.data()},
        {"gFheight", karven_glfits.gfheight.data()}, {"gFx0Pix", karven_glfits.gfx0pix.data()},
        {"percDm", &karven_dmask.percdm},          {"nrTel", &karven_telescopes.nrtel},
        {"sToR", &karven_precession.stor},         {"STOR", &karven_precession.stor},
        {"stor", &karven_precession.stor},
    };
    for (const auto &r : rows) {
        bool error = false;
        EXPECT_EQ(desc(r.name, error).addr, r.field) << r.name;
        EXPECT_FALSE(error) << r.name;
    }
    bool error = false;
    EXPECT_EQ(desc("TAUS", error).dims[0], 2);
    EXPECT_EQ(desc("gFheight", error).dims[0], 3000);
    EXPECT_EQ(desc("atmVersion", error).type, 4);
}

TEST_F(VariablesTest, ReadAndWriteThroughTheVariables) {
    misetstart();
    bool failed = false;
    define(failed);
    bool error = false;
    exec("LET blankV -1", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(karven_defs.blankv, -1.0);
    EXPECT_EQ(karven_defs.bvmn, -99999999.5 - 0.01);   // not derived again
    exec("LET nrTel 5", error);
    EXPECT_EQ(karven_telescopes.nrtel, 5);
    exec("LET telName \"APEX 12m\"", error);
    EXPECT_EQ(karven_telescopes.telname, "APEX 12m");
    exec("LET placed yes", error);
    EXPECT_TRUE(karven_defs.placed);
    exec("LET TAUS[2] 0.25", error);
    EXPECT_EQ(karven_weatherpar.taus[1], 0.25);
    exec("LET percDm 12.5", error);
    EXPECT_EQ(karven_dmask.percdm, 12.5f);
    // A field changed by the program is what the next reader sees.
    karven_febe.frontend = "MAMBO2";
    std::string text;
    int length = 0;
    zib_get_char("feBand", text, length, error);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), "MAMBO2");
    karven_status.stat = 7;
    std::int32_t status = 0;
    zib_get_inte("STATUS", status, error);
    EXPECT_EQ(status, 7);
}

TEST_F(VariablesTest, ReadOnlyVariablesAreRefused) {
    karven_uid.mcuid1 = "obs";
    karven_sysinfo.uid = "someone";
    bool failed = false;
    define(failed);
    bool error = false;
    for (const char *line : {"LET mcUID1 \"other\"", "LET userID \"other\""}) {
        EXPECT_EQ(exec(line, error), "E-LET,  Readonly variables cannot be modified\n") << line;
        EXPECT_TRUE(error) << line;
    }
    EXPECT_EQ(karven_uid.mcuid1, "obs");
    EXPECT_EQ(karven_sysinfo.uid, "someone");
}

TEST_F(VariablesTest, AFailedDefinitionIsReportedAndTheOthersFollow) {
    static std::int32_t mine = 0;
    static char focdir[1] = {' '};
    bool error = false;
    zib_def_inte_0d_1i4("NRTEL", mine, 0, 1, false, error);
    zib_def_char("FOCDIR", focdir, false, error);
    bool failed = false;
    EXPECT_EQ(define(failed), "E-VARIABLE,  Variable nrTel already exists\n"
                              "setDef: Can't define the variable nrTel\n"
                              "E-VARIABLE,  Variable focDir already exists\n"
                              "setDef: Cannot define the variable focDir\n");
    EXPECT_TRUE(failed);
    EXPECT_EQ(desc("nrTel", error).addr, &mine);
    EXPECT_EQ(desc("blankV", error).addr, &karven_defs.blankv);
    EXPECT_EQ(desc("SFCZ", error).addr, &karven_focus.sfcz);
}
