#include "astronomy/atm_params.h"

#include "astronomy/package.h"
#include "astronomy/state.h"
#include "atmosphere/atm.h"
#include "interpreter/variables/program_variables.h"
#include "system/message.h"

atm_params_record atm_params;

void atm_init(bool &error) {
    auto &a = atm_params;
    if (a.atm_initdone) return;
    bool failed = false;
    atm_zibvariables(failed);
    if (failed) {
        stelo_message(seve.e, "ATM_INIT", "Error creating ATM% variables");
        error = true;
        return;
    }
    a = atm_params_record{};
    struct entry {
        const char *name;
        float *field;
        bool readonly;
    };
    const entry before[] = {{"ATM%TEMPERATURE", &a.t0, false},
                            {"ATM%TRUE_PRESSURE", &a.p1, true},
                            {"ATM%ZERO_PRESSURE", &a.p0, false}};
    const entry after[] = {{"ATM%WATER", &a.water, false},       {"ATM%AIRMASS", &a.airmass, false},
                           {"ATM%FORWARD_EFF", &a.feff, false},  {"ATM%FREQ_SIG", &a.freqs, false},
                           {"ATM%FREQ_IMA", &a.freqi, false},    {"ATM%GAIN_IMAGE", &a.gim, false},
                           {"ATM%TREC", &a.trec, false},         {"ATM%TSYS", &a.tsys, true},
                           {"ATM%TAU_O2", &a.tauox, true},       {"ATM%TAU_H2O", &a.tauw, true},
                           {"ATM%TAU_TOT", &a.taut, true},       {"ATM%EMIS_SIG", &a.temis, true},
                           {"ATM%EMIS_IMA", &a.temii, true},     {"ATM%PATH_SIG", &a.paths, true},
                           {"ATM%PATH_IMA", &a.pathi, true},     {"ATM%ATM_SIG", &a.tatms, true},
                           {"ATM%ATM_IMA", &a.tatmi, true},      {"ATM%TANT", &a.tant, true}};
    for (const auto &e : before) {
        zib_def_real(e.name, *e.field, 0, 0, e.readonly, error);
        if (error) return;
    }
    zib_def_dble("ATM%ALTITUDE", ast_stelo.altitude, 0, 0, true, error);
    if (error) return;
    for (const auto &e : after) {
        zib_def_real(e.name, *e.field, 0, 0, e.readonly, error);
        if (error) return;
    }
    stelo_message(seve.d, "ATM_INIT", "ATM-STELO interface initialized");
    a.atm_initdone = true;
}
