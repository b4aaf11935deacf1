#pragma once
// The vocabularies of the program's nine command languages. An entry whose
// first character is a blank is a command, one that starts with "/" is an
// option of the command above it. Options are numbered from 1 in their
// order under their command: handlers address them by that number, so the
// number of an option is always taken from these tables through
// karven_opt()/karven_opt_in(), evaluated while compiling, never written by hand.
#include <array>
#include <cstddef>
#include <string_view>

// clang-format off
inline constexpr std::array<std::string_view, 748> karven_vocab_olvu = {
    " ?",
    " +", "/CALCULATED", "/LIMITS", "/DISABLE", "/POINTS", "/SOURCE", "/SYSTEM", "/OFFSETS", "/RP",
        "/EXCLUDE", "/FROM", "/PER", "/BEST", "/CCMODE", "/POSITION",
    " -", "/CALCULATED", "/LIMITS", "/DISABLE", "/POINTS", "/SOURCE", "/SYSTEM", "/OFFSETS", "/RP",
        "/EXCLUDE", "/FROM", "/PER", "/BEST", "/CCMODE", "/POSITION",
    " *", "/BUFFER", "/RANGE", "/RP", "/SUBFIELD", "/VARIABLE", "/PLANE",
    " |", "/BUFFER", "/RANGE", "/RP", "/SUBFIELD", "/VARIABLE", "/PLANE",
    " =",
    " <", "/PER", "/FF", "/MODE", "/NOISEONLY", "/RMS", "/SBUFFER", "/LIMITS", "/EXCLUDE", "/OFFSETS",
        "/REFERENCE",
    " >", "/PER", "/FF", "/MODE", "/NOISEONLY", "/RMS", "/SBUFFER", "/LIMITS", "/EXCLUDE", "/OFFSETS",
        "/REFERENCE",
    " <>", "/MODE", "/EXCLUDE", "/OFFSETS", "/REFERENCE", "/LIMITS",
    " ><", "/MODE", "/EXCLUDE", "/OFFSETS", "/REFERENCE", "/LIMITS",
    " AEOBS",
    " ALIGN",
    " ALTERNATE",
    " APPEND",
    " APPLY",
    " AVERAGE", "/COMMANDS", "/SPECTRA",
    " BACKGROUND",
    " BAD",
    " BASE", "/BINS", "/DOIT", "/CHRANGE", "/CURSOR", "/DB", "/HYSTERESIS", "/LIMITS", "/MODE", "/PANG",
        "/PLOT", "/OFFSETS", "/POSITION", "/PSRANGE", "/RP", "/SIGNALS", "/SPECTRA", "/SUBFIELD", "/SYSTEM",
        "/TOLERANCE", "/XRANGE", "/YRANGE", "/APPEND", "/PAUSE",
    " BIN", "/APPEND", "/FILE", "/LOG", "/MAG", "/MAX", "/MIN", "/PIXELSIZE", "/TOLERANCE", "/BLC", "/TRC",
        "/COORDINATES", "/ANGWINDIRAZ", "/MJD", "/STATION", "/DATE",
    " BSMOOTH", "/WHOLE",
    " CALCULATE", "/APPEND", "/AVERAGE", "/MEDIAN", "/GRID", "/ADJUST", "/COLOUR", "/CORRECT", "/MINHEIGHT",
        "/DIRECTION", "/DISABLE", "/EDGE", "/FIELD", "/MASK", "/MAXRADIUS", "/PAUSE", "/PLANE", "/PLOT",
        "/REFERENCE", "/ROTATION", "/USE", "/WIDTH", "/WLIMIT", "/DATE", "/FILE", "/FIT", "/LIMITS",
        "/SYSTEM", "/POINTS", "/SOURCE", "/QUALITY", "/OFFSETS", "/RP", "/BAND", "/EXCLUDE", "/BEAMSEP",
        "/MJD", "/UT", "/FF", "/LIST", "/RMS", "/PER", "/SCALE", "/BEST", "/CCMODE", "/POSITION",
    " CALIBRATE", "/BINS", "/DEFAULT", "/COMMONREG", "/DISABLE", "/EXCLUDE", "/FITS", "/ITERATE", "/KIND",
        "/LIST", "/MASK", "/METHOD", "/MODEL", "/PAUSE", "/PLOT", "/SLOPE", "/TOLERANCE",
    " CHECK", "/PAUSE",
    " CHSMOOTH",
    " CGSMOOTH",
    " CLOSE",
    " COMBINE",
    " COMPARE",
    " CONVERT", "/COMMANDS",
    " COPY",
    " CORRECT", "/BINS", "/DOIT", "/CHRANGE", "/CURSOR", "/DB", "/HYSTERESIS", "/LIMITS", "/MODE", "/PANG",
        "/PLOT", "/OFFSETS", "/POSITION", "/PSRANGE", "/RP", "/SIGNALS", "/SPECTRA", "/SUBFIELD", "/SYSTEM",
        "/TOLERANCE", "/XRANGE", "/YRANGE", "/APPEND", "/PAUSE",
    " CORRELATE",
    " CSF",
    " CUMULATE",
    " DATE",
    " DBCORRECT",
    " DBFILTER", "/DISABLE", "/DOIT", "/EVEN", "/ODD", "/THROWS",
    " DBRESTORE", "/DISABLE", "/DOIT", "/EVEN", "/ODD", "/THROWS", "/METHOD",
    " DEFINE",
    " DELETE", "/DEFAULT", "/LIST", "/INSIDE", "/OUTSIDE", "/RANGE", "/RMS", "/SYSTEM", "/XOFFSETS",
        "/YOFFSETS", "/TYPE", "/POSITION", "/DISABLE", "/NEGATIVE",
    " DEROTATE",
    " DEVICE",
    " DIMENSION",
    " DIRECTORY",
    " DISABLE",
    " DROP",
    " EXAMPLE",
    " EXCLUDE",
    " EXPAND",
    " EXTINCT",
    " EXTRACT",
    " FFT",
    " FILE",
    " FIND", "/BYPOSITION", "/WRITE",
    " FINISH",
    " FLIP",
    " FOCUS", "/DISABLE", "/RP", "/SOLUTION",
    " FREE",
    " GFITS",
    " GRID", "/APPEND", "/CONVOLUTION", "/DISABLE", "/DOIT", "/FILTER", "/KEEP", "/NEIGHBOURS", "/PIXELSIZE",
        "/PLOT", "/TOLERANCE", "/TYPE", "/WEIGHTING", "/WLIMIT", "/LIMITS", "/AVERAGE",
    " GSMOOTH", "/DISABLE", "/DOIT", "/GLIMIT", "/WLIMIT",
    " GSOURCES", "/BUFFER", "/BH", "/BLC", "/DIMENSIONS", "/FWHM", "/PA", "/POSITION", "/POWER",
        "/PIXELSIZE", "/SYSTEM", "/TRC",
    " INDIR",
    " INLIST", "/ONLY",
    " INITIALIZE", "/ALLBUFS",
    " INTEGRATE", "/CONTOUR", "/FACTOR", "/LEVELS", "/SUBFIELD", "/PER",
    " INTERPOLATE", "/BLC", "/BUFFER", "/KEEPPIX", "/NEIGHBOURS", "/PIXELSIZE", "/SUBFIELD", "/TRC", "/TYPE",
        "/VX", "/VY", "/WLIMIT",
    " ISOPHOTES", "/RP",
    " LFITS",
    " LIST", "/POSITION",
    " LOAD", "/APPEND", "/CHECK", "/INIT", "/LIST", "/WRITE",
    " LSOURCES",
    " MASK", "/AZOFFSETS", "/CONVOLUTION", "/DIMENSIONS", "/DB", "/HYSTERESIS", "/MODE", "/NEIGHBOURS",
        "/OFFSET", "/PANG", "/POSITION", "/RANGE", "/RMS", "/SCANCOO", "/SYSTEM", "/TIME", "/WEIGHTS",
        "/WIDTH", "/WLIMIT", "/INTEGTIM", "/DISABLE", "/ALLRPS",
    " MEAN", "/AZOFFSETS", "/BINS", "/DB", "/DISABLE", "/ELEVATION", "/GATE", "/HYSTERESIS", "/LIMITS",
        "/MODE", "/NORM", "/OFFSET", "/PANG", "/POINTS", "/POSITION", "/SCALING", "/SCANCOO", "/SPECTRA",
        "/SUBFIELD", "/SYSTEM", "/TIME", "/TOLERANCE", "/VX", "/VY", "/XY", "/XRANGE", "/YRANGE", "/YRANGE",
        "/NEGATIVE",
    " MJYTONH",
    " MODIFY",
    " MONTECARLO",
    " MOVE",
    " MSMOOTH",
    " NEWS",
    " NHTOMJY",
    " NORM",
    " OO", "/APPEND", "/BODY", "/CALCULATE", "/DISABLE", "/ELEVATION", "/GATE", "/GFL", "/LIMITS", "/MAP",
        "/MODE", "/NEIGHBOURS", "/ONRP", "/PLOT", "/POINTS", "/PRECESSION", "/POSITION", "/SOURSE",
        "/SYSTEM", "/TOLERANCE", "/WEIGHTING", "/WLIMIT",
    " OPEN",
    " OUTDIR",
    " OUTLIST",
    " PLACE",
    " PLAIT",
    " PLANE",
    " PLOT", "/APPENDED", "/LIMITS", "/PLANE", "/RP", "/SKYDIPS", "/SUBTRACT", "/DISABLE", "/FRAME",
        "/HISTORY", "/NEIGHBOUR", "/NORM", "/ONRP", "/PIXELSIZE", "/TYPE", "/WLIM", "/YRANGE", "/DATE",
        "/FILE", "/QUALITY", "/EXCLUDE", "/FREQUENCY", "/COLUMS", "/BAND", "/2NDBAND", "/2NDFRONTEND",
        "/WRITE", "/BEAMSEP", "/MJD", "/UT", "/OVERLAY", "/SOURCE", "/BACKEND", "/GATE", "/CONVOLUTION",
        "/SCALING", "/COLOUR", "/CORRECT", "/HCC", "/LF", "/ORDER", "/REFERENCE", "/RMS", "/PERSUBSCAN",
        "/AVERAGE", "/OFFSETS",
    " POINTING", "/SOUSEP", "/DISABLE", "/HPBW", "/RP", "/COMPONENTS",
    " POWERSPEC", "/AREA", "/BINS", "/GFIT", "/LIMITS", "/LINEAR", "/LOG", "/NORM", "/RANGE", "/TOLERANCE",
        "/XLOG", "/YLOG",
    " PRECESS",
    " PUT",
    " RPS",
    " READ", "/ACPHASE", "/ALLDATA", "/COLUMNS", "/CORRECT", "/DCPHASE", "/DELETE", "/DISABLE", "/EDGE",
        "/FF", "/FORMAT", "/IGNORE", "/PAUSE", "/PHASE", "/PLANE", "/PLOT", "/RPP", "/SELECT", "/SHIFT",
        "/SORT", "/SUBSCANS", "/TRACKING", "/WRITE", "/DOIT", "/DOUBLE", "/SINGLE", "/USE",
    " REPLACE", "/CORRECTIONS",
    " REPROJECT",
    " RESAMPLE",
    " REVERSE",
    " REWIND",
    " ROTATE",
    " RUN",
    " SCAN", "/ACPHASE", "/ALLDATA", "/COLUMNS", "/CORRECT", "/DCPHASE", "/DELETE", "/DISABLE", "/EDGE",
        "/FF", "/FORMAT", "/IGNORE", "/PAUSE", "/PHASE", "/PLANE", "/PLOT", "/RPP", "/SELECT", "/SORT",
        "/SUBSCANS", "/TRACKING", "/WRITE", "/DOIT", "/DOUBLE", "/SINGLE", "/NAME",
    " SELECT", "/LIST", "/FORMAT", "/POSITION", "/RANGE", "/REDSHIFTS", "/QUALITY", "/WRITE",
    " SET",
    " SHIFT", "/RP",
    " SHOW", "/DRAW", "/LIMITS", "/SYSTEM", "/COLOUR", "/CORRECT", "/EXCLUDE", "/HCC", "/LF", "/ORDER",
        "/REFERENCE", "/RMS", "/SUBTRACT", "/OFFSETS",
    " SIMULATE",
    " SKYDIP", "/AIRMASS", "/FIRST", "/GRID", "/ITERATE", "/LAST", "/PADDLE", "/RATIO", "/RP", "/WEIGHTING",
    " SLICE",
    " SMOOTH", "/DISABLE", "/DOIT", "/GLIMIT", "/WLIMIT", "/WHOLE",
    " SORT",
    " STATISTICS", "/AZOFFSETS", "/BINS", "/DB", "/DISABLE", "/ELEVATION", "/GATE", "/HYSTERESIS", "/LIMITS",
        "/MODE", "/NORM", "/OFFSET", "/PANG", "/POINTS", "/POSITION", "/SCALING", "/SCANCOO", "/SPECTRA",
        "/SUBFIELD", "/SYSTEM", "/TIME", "/TOLERANCE", "/VX", "/VY", "/XY", "/XRANGE", "/YRANGE",
        "/NEGATIVE", "/DOIT", "/PLOT",
    " STORE", "/AZOFFSETS", "/BINS", "/DB", "/DISABLE", "/ELEVATION", "/GATE", "/HYSTERESIS", "/LIMITS",
        "/MODE", "/NORM", "/OFFSET", "/PANG", "/POINTS", "/POSITION", "/SCALING", "/SCANCOO", "/SPECTRA",
        "/SUBFIELD", "/SYSTEM", "/TIME", "/TOLERANCE", "/VX", "/VY", "/XY", "/XRANGE", "/YRANGE",
        "/NEGATIVE", "/PLOT",
    " SUBCUBE",
    " SUM",
    " TAKE",
    " TAU", "/DATE", "/DEFAULT", "/INLIST", "/INSIDE", "/LAST", "/LIST", "/LONGITUDE", "/LST", "/STORED",
        "/UT", "/START", "/END",
    " TRANSPOSE",
    " TREND", "/BINS", "/DOIT", "/CHRANGE", "/CURSOR", "/DB", "/HYSTERESIS", "/LIMITS", "/MODE", "/PANG",
        "/PLOT", "/OFFSETS", "/POSITION", "/PSRANGE", "/RP", "/SIGNALS", "/SPECTRA", "/SUBFIELD", "/SYSTEM",
        "/TOLERANCE", "/XRANGE", "/YRANGE", "/APPEND", "/PAUSE",
    " TSMOOTH",
    " WRITE", "/CURRENT", "/DOIT", "/EXTENTION", "/FILE", "/FORMAT", "/OVERWRITE", "/UPDATE", "/ALLBANDS",
        "/BUFFER",
    " XSMOOTH",
    " ZERO", "/AZOFFSETS", "/CONVOLUTION", "/DIMENSIONS", "/DB", "/HYSTERESIS", "/MODE", "/NEIGHBOURS",
        "/OFFSET", "/PANG", "/POSITION", "/RANGE", "/RMS", "/SCANCOO", "/SYSTEM", "/TIME", "/WEIGHTS",
        "/WIDTH", "/WLIMIT", "/INTEGTIM", "/DISABLE", "/ALLRPS",
    " PLANETS",
};

inline constexpr std::array<std::string_view, 14> karven_vocab_aeo = {
    " BEAMSEP",
    " EPOCH",
    " EQBLC",
    " EQEXTENT",
    " EQPIXEL",
    " OVERHEAD",
    " RPPS",
    " RPRMS",
    " SKEW",
    " STARTLST",
    " SUBSCANS",
    " TELESCOPE",
    " VELOCITY",
    " WOBBLER",
};

inline constexpr std::array<std::string_view, 6> karven_vocab_cmb = {
    " DOUBLE",
    " GEOMETRIC",
    " OFFSETS", "/SYSTEM",
    " SEARCH",
    " SINGLE",
};

inline constexpr std::array<std::string_view, 41> karven_vocab_csf = {
    " BCOD",
    " BCN",
    " BEST",
    " BORDER",
    " CCMIN",
    " CN",
    " DB",
    " DC",
    " DFF",
    " DS",
    " FACTOR",
    " FARTHEST",
    " FFC", "/AVER", "/DEFAULT", "/FLEXIBLE", "/LIST", "/LOCAL", "/ORDER", "/RP", "/STORED",
    " HCC",
    " HCN",
    " ITERATIONS",
    " LLSF",
    " MEDFIT",
    " MODE",
    " PCC",
    " PCI",
    " PCM",
    " PCN",
    " PFF",
    " PNOI",
    " PSIG",
    " PSOU",
    " RANGE",
    " RFF",
    " SANDWICH",
    " SB",
    " SOURCE",
    " STOP",
};

inline constexpr std::array<std::string_view, 22> karven_vocab_image = {
    " BLC",
    " CONVOLUTION", "/PARAMETERS", "/PEDIODS", "/PIXELS", "/TYPE", "/WEIGHTING", "/WIDTH",
    " EXTENT",
    " GATE",
    " GF",
    " EPOCH",
    " PARAMETERS",
    " PERSUBSCAN",
    " PIXELSIZE",
    " POSITION", "/SYSTEM",
    " COORDSYS",
    " USE",
    " WLIMIT",
    " WEIGHTING",
    " WIDTH",
};

inline constexpr std::array<std::string_view, 29> karven_vocab_lfit = {
    " ACCEPT",
    " ALL",
    " AMPLITUDE",
    " BH",
    " CIRCULAR",
    " COLOUR",
    " CURSOR",
    " FIELD",
    " GLOBAL",
    " ITERATE",
    " FITBASE",
    " FITS",
    " LPEXP",
    " LRATIO",
    " LRHO",
    " LWIDTH",
    " MANUAL",
    " MARKBOX",
    " NEWMETHOD",
    " PIXELPOS",
    " PEXP",
    " RATIO",
    " RESUME",
    " RHO",
    " RX",
    " RY",
    " SUBPIXELS",
    " TOLERANCE",
    " XYH",
};

inline constexpr std::array<std::string_view, 5> karven_vocab_plait = {
    " FTFILTER",
    " FTWEIGHT",
    " SCALE",
    " THETA",
    " TEMPLATE",
};

inline constexpr std::array<std::string_view, 9> karven_vocab_planets = {
    " FREQUENCY",
    " GEODIST",
    " MAP", "/BLC", "/TRC", "/PIXELSIZE", "/NTERMS",
    " MODEL",
    " TEMPERATURE",
};

inline constexpr std::array<std::string_view, 15> karven_vocab_slice = {
    " COLUMNS", "/AVERAGE", "/RP",
    " CONNECT",
    " CURVE",
    " EDIT", "/SINGLE",
    " HISTOGRAM",
    " POINTS",
    " ROWS", "/AVERAGE", "/RP",
    " SPECTRA", "/AVERAGE",
    " XUNIT",
};
// clang-format on

// Number of an option under a command of a vocabulary: `command` is the
// command's name, `option` the option's name with or without its slash,
// `occurrence` the n-th option of that name under the command (MEAN has two
// /YRANGE). An unknown command or option stops the compilation.
template <std::size_t N>
consteval int karven_opt_in(const std::array<std::string_view, N> &vocab, std::string_view command,
                            std::string_view option, int occurrence = 1) {
    if (!option.empty() && option.front() == '/') option.remove_prefix(1);
    for (std::size_t k = 0; k < N; ++k) {
        if (vocab[k].front() != ' ' || vocab[k].substr(1) != command) continue;
        int number = 0, seen = 0;
        for (std::size_t j = k + 1; j < N && vocab[j].front() == '/'; ++j) {
            ++number;
            if (vocab[j].substr(1) == option && ++seen == occurrence) return number;
        }
        throw "no such option under this command";
    }
    throw "no such command in this vocabulary";
}

// Option number in the OLVU language: karven_opt("MEAN", "NEGATIVE") is 28.
consteval int karven_opt(std::string_view command, std::string_view option, int occurrence = 1) {
    return karven_opt_in(karven_vocab_olvu, command, option, occurrence);
}

// Number of commands of a vocabulary.
template <std::size_t N>
constexpr int karven_command_count(const std::array<std::string_view, N> &vocab) {
    int n = 0;
    for (auto e : vocab) n += e.front() == ' ' ? 1 : 0;
    return n;
}

static_assert(karven_vocab_olvu.size() == 748 && karven_command_count(karven_vocab_olvu) == 127);
static_assert(karven_opt("MEAN", "NEGATIVE") == 28 && karven_opt("STATISTICS", "NEGATIVE") == 27);
