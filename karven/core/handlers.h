#pragma once
// The command handlers that the dispatcher (karven_run) calls, one per row
// of its table. The convention for every handler of the program:
//
//   void name(const std::string &line, int &status);
//
// - `line` is the current command line as the interpreter holds it; the
//   handler reads its own arguments and options from it through the
//   interpreter's argument interface, options by their number taken from the
//   vocabulary (karven_opt, karven/core/vocabulary.h).
// - `status` is 0 on entry; on failure the handler writes its message
//   (mimessage3) and sets it non-zero (999: the argument routines already
//   reported). The dispatcher turns a non-zero status into the command's error.
// - Inputs that the dispatcher fixes for a row (the command name where one
//   handler serves two commands, a mode or flag value, an argument offset)
//   come between `line` and `status`, in that order; fields of the global
//   records are never passed: the handler reads and writes them in
//   karven/core/records.h (or its own area's records).
// - The four handlers that own their command's error (CLOSE, DROP, NEWS,
//   REWIND) take `bool &error` in place of the status; the sub-dialogs that
//   have no status (AEOBS planner, MONTECARLO) take nothing, PLAIT and
//   PLANETS take the status only.
//
// A handler whose area is not built yet has a body in handlers_pending.cpp
// that reports the missing routine and the command and fails; the area's
// work deletes that body and defines the handler in its own folder.
#include <string>
#include <string_view>

// Reports a handler that is not built yet (naming it and the running
// command) and sets status to 1.
void karven_not_built(std::string_view routine, int &status);
void karven_not_built(std::string_view routine, bool &error);
// Reports a routine of an area that is not built yet: "<routine>: not
// available in this build". The callers' status arguments are theirs to set.
void karven_pending(std::string_view routine);

// line, status
void mihelp(const std::string &line, int &status);
void mioptndivmul(const std::string &line, int &status);
void mioptnequal(const std::string &line, int &status);
void mioptnoutside(const std::string &line, int &status);
void mioptnwithin(const std::string &line, int &status);
void mioptnaccum(const std::string &line, int &status);
void mioptnalign(const std::string &line, int &status);
void mioptnaltern(const std::string &line, int &status);
void miappend(const std::string &line, int &status);
void mioptnapply(const std::string &line, int &status);
void mioptnav(const std::string &line, int &status);
void mioptnbackgr(const std::string &line, int &status);
void mioptnbad(const std::string &line, int &status);
void mioptnbase(const std::string &line, int &status);
void mioptnbin(const std::string &line, int &status);
void mioptncalc(const std::string &line, int &status);
void mioptncali(const std::string &line, int &status);
void micheck(const std::string &line, int &status);
void mioptncomp(const std::string &line, int &status);
void mioptncnv(const std::string &line, int &status);
void mioptncp(const std::string &line, int &status);
void mioptncorrect(const std::string &line, int &status);
void micsf(const std::string &line, int &status);
void mioptndefine(const std::string &line, int &status);
void mioptndel(const std::string &line, int &status);
void mioptnderot(const std::string &line, int &status);
void mioptndevice(const std::string &line, int &status);
void misetdir(const std::string &line, int &status);
void miexamples(const std::string &line, int &status);
void mioptnexcl(const std::string &line, int &status);
void mioptnexpand(const std::string &line, int &status);
void micorrext(const std::string &line, int &status);
void mioptnextract(const std::string &line, int &status);
void mioptnfft(const std::string &line, int &status);
void mioptnfile(const std::string &line, int &status);
void mioptnfind(const std::string &line, int &status);
void miflip(const std::string &line, int &status);
void mifocus(const std::string &line, int &status);
void midealloc(const std::string &line, int &status);
void mioptngfit2d(const std::string &line, int &status);
void mioptngrid(const std::string &line, int &status);
void mioptngsou(const std::string &line, int &status);
void mioptninlist(const std::string &line, int &status);
void miinit(const std::string &line, int &status);
void mioptnintg(const std::string &line, int &status);
void mioptninterp(const std::string &line, int &status);
void mioptnlfit2d(const std::string &line, int &status);
void miprlist(const std::string &line, int &status);
void mioptnload(const std::string &line, int &status);
void mioptnlsou(const std::string &line, int &status);
void mioptnmask(const std::string &line, int &status);
void mioptnmodify(const std::string &line, int &status);
void mioptnmv(const std::string &line, int &status);
void mioptnnorm(const std::string &line, int &status);
void mioptnopen(const std::string &line, int &status);
void mioptnplace(const std::string &line, int &status);
void mioptnplane(const std::string &line, int &status);
void mioptnplot(const std::string &line, int &status);
void mipointing(const std::string &line, int &status);
void mioptnpowersp(const std::string &line, int &status);
void mioptnprecess(const std::string &line, int &status);
void misetproj(const std::string &line, int &status);
void mioptnread(const std::string &line, int &status);
void mireplist(const std::string &line, int &status);
void migrid13v(const std::string &line, int &status);
void mioptnreverse(const std::string &line, int &status);
void mioptnrotate(const std::string &line, int &status);
void mioptnrun(const std::string &line, int &status);
void mioptnscan(const std::string &line, int &status);
void mioptnselect(const std::string &line, int &status);
void mioptnset(const std::string &line, int &status);
void mioptnshift(const std::string &line, int &status);
void mioptnshow(const std::string &line, int &status);
void mioptnsim(const std::string &line, int &status);
void miskydip(const std::string &line, int &status);
void mioptnsm(const std::string &line, int &status);
void mioptnsort(const std::string &line, int &status);
void mioptnstat(const std::string &line, int &status);
void mioptnstore(const std::string &line, int &status);
void mioptnsubc(const std::string &line, int &status);
void mioptnsum(const std::string &line, int &status);
void mioptntake(const std::string &line, int &status);
void mioptntautim(const std::string &line, int &status);
void mioptntransp(const std::string &line, int &status);
void mioptntrend(const std::string &line, int &status);
void mioptnwrite(const std::string &line, int &status);
void mioptnzero(const std::string &line, int &status);

// line, command name, status
void mioptnas(const std::string &line, std::string_view command, int &status);
void mioptncomb(const std::string &line, std::string_view command, int &status);
void mislice(const std::string &line, std::string_view command, int &status);

// line, flag, status
void mioptnlow(const std::string &line, int flag, int &status);
void mioptnhig(const std::string &line, int flag, int &status);
void mioptncorrel(const std::string &line, int flag, int &status);
void mimjytonh(const std::string &line, int flag, int &status);
void minhtomjy(const std::string &line, int flag, int &status);

// line, argument offset, status
void mioptnbsm(const std::string &line, int offset, int &status);
void mioptncgsm(const std::string &line, int offset, int &status);
void mioptnchsm(const std::string &line, int offset, int &status);
void mioptngsm(const std::string &line, int offset, int &status);
void mioptnmsm(const std::string &line, int offset, int &status);
void mioptntsm(const std::string &line, int offset, int &status);
void mioptnxsm(const std::string &line, int offset, int &status);

// line, mode, status
void miindir(const std::string &line, int mode, int &status);
void misetoutdir(const std::string &line, int mode, int &status);
// plotting mode (1 PUT, 3 ISOPHOTES)
void mitokurvo18(const std::string &line, int modekurvo, int &status);
// plot kind, plot-mode number, flag (HISTOGRAM: 2, 0, true)
void mipldata(const std::string &line, int kind, int n, bool flag, int &status);

// line, the command's error flag
void mioptnclose(const std::string &line, bool &error);
void mioptndrop(const std::string &line, bool &error);
void minews(const std::string &line, bool &error);
void mioptnrewind(const std::string &line, bool &error);

// no status
void mishowaeo();
void mimontecarlo();
void mioptnplait(int &status);
void mioptnplanets(int &status);
