#include "karven/buffers/list_variables.h"

#include <array>
#include <string>
#include <string_view>

#include "interpreter/variables/delete.h"
#include "interpreter/variables/program_variables.h"
#include "karven/core/message.h"
#include "karven/core/rec_obslist.h"

namespace {

using L = karven_obslist_t;

// Calls op(name, field) for the 38 variables in their order of definition.
template <class Op> void list_variables(L &l, Op &&op) {
    op("olNrObj", l.olnrobj), op("olSyst", l.olisyst2), op("olNrScan", l.olnrscan), op("olNdumps", l.olnx);
    op("olNsubScans", l.olny), op("olNrps", l.olnrps), op("olNdcRPs", l.olndcrps), op("olNrOnRP", l.olnronrp);
    op("olProjID", l.olprojid), op("olSourName", l.olsourname), op("olLambda", l.ollambdastr);
    op("olLense", l.ollensestr), op("olDateStr", l.oldatestr), op("olObsProc", l.olobsproc);
    op("olFnIn", l.olfnin), op("olFnou", l.olfnou), op("olDate", l.oldate), op("olJD", l.oljd);
    op("olEpochObs", l.olepocho), op("olLST", l.ollst), op("olElev", l.olelev), op("olFreq", l.olfreq);
    op("olHPBWx", l.olhpbwx), op("olHPBWy", l.olhpbwy), op("olBeamSep", l.olbeamsep);
    op("olWobbPer", l.olwobbper), op("olRotCoorD", l.olrotcoord), op("olRotChopD", l.olrotchopd);
    op("olEpochCor", l.olepochc), op("olXposCD", l.olxposcd), op("olYposCD", l.olyposcd);
    op("olPAposCD", l.olpaposcd), op("olRMS", l.olrms), op("olSkTau", l.olsktau);
    op("olSkTauErr", l.olsktauerr), op("olPressurehPa", l.olpressurehpa), op("olTambientK", l.oltambientk);
    op("olHumidity", l.olhumidity);
}

template <std::size_t N> void define(std::string_view name, std::vector<karven_text<N>> &field, const std::int64_t *dims, bool &error) {
    static_assert(sizeof(karven_text<N>) == N);
    zib_def_charn_addr(name, field.front().data(), static_cast<int>(N), 1, dims, false, error);
}
void define(std::string_view name, std::vector<std::int32_t> &field, const std::int64_t *dims, bool &error) {
    zib_def_inte_addr(name, field.data(), 1, dims, false, error);
}
void define(std::string_view name, std::vector<double> &field, const std::int64_t *dims, bool &error) {
    zib_def_dble_addr(name, field.data(), 1, dims, false, error);
}
void define(std::string_view name, std::vector<float> &field, const std::int64_t *dims, bool &error) {
    zib_def_real_addr(name, field.data(), 1, dims, false, error);
}

}  // namespace

void midefvarol(int &error) {
    auto &l = karven_obslist;
    if (l.nobsin < 1) return;
    // Every array holds at least nobsin elements (the output names too).
    const auto n = static_cast<std::size_t>(l.nobsin);
    const bool room = l.resize_in(n) && l.resize_ou(n);
    std::array<std::int64_t, 7> dims{l.nobsin, 0, 0, 0, 0, 0, 0};
    bool failed = false;
    list_variables(l, [&](std::string_view name, auto &field) {
        bool e = !room;
        if (room) define(name, field, dims.data(), e);
        if (e) {
            mimessage3("defVarOL: Can't define the variable " + std::string(name));
            failed = true;
        }
    });
    if (failed) {
        error = 1;
        return;
    }
    if (error == 0) l.varoldefined = true;
}

void midelvarol() {
    auto &l = karven_obslist;
    if (l.varoldefined) {
        list_variables(l, [](std::string_view name, auto &) {
            bool e = false;
            zib_delvariable(name, false, e);
        });
    }
    l.varoldefined = false;
}
