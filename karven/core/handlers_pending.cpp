// Bodies of the handlers whose areas are not built yet: each reports the
// missing routine with the running command and fails. An area that builds
// its handler deletes the line here.
#include "karven/core/handlers.h"

void mihelp(const std::string &/*line*/, int &status) { karven_not_built("mihelp", status); }
void mioptndivmul(const std::string &/*line*/, int &status) { karven_not_built("mioptndivmul", status); }
void mioptnequal(const std::string &/*line*/, int &status) { karven_not_built("mioptnequal", status); }
void mioptnoutside(const std::string &/*line*/, int &status) { karven_not_built("mioptnoutside", status); }
void mioptnwithin(const std::string &/*line*/, int &status) { karven_not_built("mioptnwithin", status); }
void mioptnaccum(const std::string &/*line*/, int &status) { karven_not_built("mioptnaccum", status); }
void mioptnalign(const std::string &/*line*/, int &status) { karven_not_built("mioptnalign", status); }
void mioptnaltern(const std::string &/*line*/, int &status) { karven_not_built("mioptnaltern", status); }
void mioptnapply(const std::string &/*line*/, int &status) { karven_not_built("mioptnapply", status); }
void mioptnav(const std::string &/*line*/, int &status) { karven_not_built("mioptnav", status); }
void mioptnbackgr(const std::string &/*line*/, int &status) { karven_not_built("mioptnbackgr", status); }
void mioptnbad(const std::string &/*line*/, int &status) { karven_not_built("mioptnbad", status); }
void mioptnbase(const std::string &/*line*/, int &status) { karven_not_built("mioptnbase", status); }
void mioptnbin(const std::string &/*line*/, int &status) { karven_not_built("mioptnbin", status); }
void mioptncalc(const std::string &/*line*/, int &status) { karven_not_built("mioptncalc", status); }
void mioptncali(const std::string &/*line*/, int &status) { karven_not_built("mioptncali", status); }
void micheck(const std::string &/*line*/, int &status) { karven_not_built("micheck", status); }
void mioptncomp(const std::string &/*line*/, int &status) { karven_not_built("mioptncomp", status); }
void mioptncp(const std::string &/*line*/, int &status) { karven_not_built("mioptncp", status); }
void mioptncorrect(const std::string &/*line*/, int &status) { karven_not_built("mioptncorrect", status); }
void micsf(const std::string &/*line*/, int &status) { karven_not_built("micsf", status); }
void mioptndefine(const std::string &/*line*/, int &status) { karven_not_built("mioptndefine", status); }
void mioptndel(const std::string &/*line*/, int &status) { karven_not_built("mioptndel", status); }
void mioptnderot(const std::string &/*line*/, int &status) { karven_not_built("mioptnderot", status); }
void mioptnexpand(const std::string &/*line*/, int &status) { karven_not_built("mioptnexpand", status); }
void micorrext(const std::string &/*line*/, int &status) { karven_not_built("micorrext", status); }
void mioptnextract(const std::string &/*line*/, int &status) { karven_not_built("mioptnextract", status); }
void mioptnfft(const std::string &/*line*/, int &status) { karven_not_built("mioptnfft", status); }
void mioptnfile(const std::string &/*line*/, int &status) { karven_not_built("mioptnfile", status); }
void mioptnfind(const std::string &/*line*/, int &status) { karven_not_built("mioptnfind", status); }
void miflip(const std::string &/*line*/, int &status) { karven_not_built("miflip", status); }
void mifocus(const std::string &/*line*/, int &status) { karven_not_built("mifocus", status); }
void mioptngfit2d(const std::string &/*line*/, int &status) { karven_not_built("mioptngfit2d", status); }
void mioptngrid(const std::string &/*line*/, int &status) { karven_not_built("mioptngrid", status); }
void mioptngsou(const std::string &/*line*/, int &status) { karven_not_built("mioptngsou", status); }
void mioptnintg(const std::string &/*line*/, int &status) { karven_not_built("mioptnintg", status); }
void mioptninterp(const std::string &/*line*/, int &status) { karven_not_built("mioptninterp", status); }
void mioptnlfit2d(const std::string &/*line*/, int &status) { karven_not_built("mioptnlfit2d", status); }
void mioptnload(const std::string &/*line*/, int &status) { karven_not_built("mioptnload", status); }
void mioptnlsou(const std::string &/*line*/, int &status) { karven_not_built("mioptnlsou", status); }
void mioptnmask(const std::string &/*line*/, int &status) { karven_not_built("mioptnmask", status); }
void mioptnmv(const std::string &/*line*/, int &status) { karven_not_built("mioptnmv", status); }
void mioptnnorm(const std::string &/*line*/, int &status) { karven_not_built("mioptnnorm", status); }
void mioptnopen(const std::string &/*line*/, int &status) { karven_not_built("mioptnopen", status); }
void mioptnplace(const std::string &/*line*/, int &status) { karven_not_built("mioptnplace", status); }
void mioptnplane(const std::string &/*line*/, int &status) { karven_not_built("mioptnplane", status); }
void mioptnplot(const std::string &/*line*/, int &status) { karven_not_built("mioptnplot", status); }
void mipointing(const std::string &/*line*/, int &status) { karven_not_built("mipointing", status); }
void mioptnpowersp(const std::string &/*line*/, int &status) { karven_not_built("mioptnpowersp", status); }
void mioptnread(const std::string &/*line*/, int &status) { karven_not_built("mioptnread", status); }
void mireplist(const std::string &/*line*/, int &status) { karven_not_built("mireplist", status); }
void migrid13v(const std::string &/*line*/, int &status) { karven_not_built("migrid13v", status); }
void mioptnreverse(const std::string &/*line*/, int &status) { karven_not_built("mioptnreverse", status); }
void mioptnrotate(const std::string &/*line*/, int &status) { karven_not_built("mioptnrotate", status); }
void mioptnrun(const std::string &/*line*/, int &status) { karven_not_built("mioptnrun", status); }
void mioptnscan(const std::string &/*line*/, int &status) { karven_not_built("mioptnscan", status); }
void mioptnshift(const std::string &/*line*/, int &status) { karven_not_built("mioptnshift", status); }
void mioptnshow(const std::string &/*line*/, int &status) { karven_not_built("mioptnshow", status); }
void mioptnsim(const std::string &/*line*/, int &status) { karven_not_built("mioptnsim", status); }
void miskydip(const std::string &/*line*/, int &status) { karven_not_built("miskydip", status); }
void mioptnsm(const std::string &/*line*/, int &status) { karven_not_built("mioptnsm", status); }
void mioptnstat(const std::string &/*line*/, int &status) { karven_not_built("mioptnstat", status); }
void mioptnstore(const std::string &/*line*/, int &status) { karven_not_built("mioptnstore", status); }
void mioptnsubc(const std::string &/*line*/, int &status) { karven_not_built("mioptnsubc", status); }
void mioptnsum(const std::string &/*line*/, int &status) { karven_not_built("mioptnsum", status); }
void mioptntake(const std::string &/*line*/, int &status) { karven_not_built("mioptntake", status); }
void mioptntautim(const std::string &/*line*/, int &status) { karven_not_built("mioptntautim", status); }
void mioptntransp(const std::string &/*line*/, int &status) { karven_not_built("mioptntransp", status); }
void mioptntrend(const std::string &/*line*/, int &status) { karven_not_built("mioptntrend", status); }
void mioptnwrite(const std::string &/*line*/, int &status) { karven_not_built("mioptnwrite", status); }
void mioptnzero(const std::string &/*line*/, int &status) { karven_not_built("mioptnzero", status); }
void mioptnas(const std::string &/*line*/, std::string_view /*command*/, int &status) { karven_not_built("mioptnas", status); }
void mioptncomb(const std::string &/*line*/, std::string_view /*command*/, int &status) { karven_not_built("mioptncomb", status); }
void mislice(const std::string &/*line*/, std::string_view /*command*/, int &status) { karven_not_built("mislice", status); }
void mioptnlow(const std::string &/*line*/, int /*flag*/, int &status) { karven_not_built("mioptnlow", status); }
void mioptnhig(const std::string &/*line*/, int /*flag*/, int &status) { karven_not_built("mioptnhig", status); }
void mioptncorrel(const std::string &/*line*/, int /*flag*/, int &status) { karven_not_built("mioptncorrel", status); }
void mimjytonh(const std::string &/*line*/, int /*flag*/, int &status) { karven_not_built("mimjytonh", status); }
void minhtomjy(const std::string &/*line*/, int /*flag*/, int &status) { karven_not_built("minhtomjy", status); }
void mioptnbsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptnbsm", status); }
void mioptncgsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptncgsm", status); }
void mioptnchsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptnchsm", status); }
void mioptngsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptngsm", status); }
void mioptnmsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptnmsm", status); }
void mioptntsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptntsm", status); }
void mioptnxsm(const std::string &/*line*/, int /*offset*/, int &status) { karven_not_built("mioptnxsm", status); }
void mitokurvo18(const std::string &/*line*/, int /*modekurvo*/, int &status) { karven_not_built("mitokurvo18", status); }
void mipldata(const std::string &/*line*/, int /*kind*/, int /*n*/, bool /*flag*/, int &status) { karven_not_built("mipldata", status); }
void mioptnclose(const std::string &/*line*/, bool &error) { karven_not_built("mioptnclose", error); }
void mioptnrewind(const std::string &/*line*/, bool &error) { karven_not_built("mioptnrewind", error); }
void mishowaeo() {
    int status = 0;
    karven_not_built("mishowaeo", status);
}
void mimontecarlo() {
    int status = 0;
    karven_not_built("mimontecarlo", status);
}
void mioptnplait(int &status) { karven_not_built("mioptnplait", status); }
void mioptnplanets(int &status) { karven_not_built("mioptnplanets", status); }
