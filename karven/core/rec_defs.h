#pragma once
// The command being parsed, file and directory names, the blanking value, unit factors, the
// data state and work values of single commands.
#include "karven/core/record_types.h"

struct karven_defs_t {
    std::int32_t iopt{};  // option whose arguments are read; 0 the command's own arguments
    std::int32_t iarg{};  // argument read last within option iopt
    std::int32_t narg{};  // arguments of option iopt on the command line
    karven_text<128> word{};  // last word or keyword read; also the line buffer of the settings file
    std::int32_t lw{};  // length of word
    std::int32_t statgw{};  // status of the last word search
    std::int32_t inout{};  // in-out code of OPEN: 1 existing, 2 new, 3 either
    double val1{};  // numeric arguments of single commands
    double val2{};
    double val3{};
    double val4{};
    std::int32_t i1i{};  // first and last index arguments
    std::int32_t i2i{};
    std::int32_t ixl{};  // pixel box: left and right column, bottom and top row
    std::int32_t ixr{};
    std::int32_t iyb{};
    std::int32_t iyt{};
    double xboxl{};  // box limits of the subreflector plots
    double xboxr{};
    double yboxb{};
    double yboxt{};
    std::int32_t order{};  // polynomial order
    karven_text<32> promptcom{};  // prompt of the CONVERT and COMBINE sub-dialogs
    std::int32_t lpromptcom{};
    karven_text<128> fnin{};  // input file name (variable idFname)
    std::int32_t lfnin{};
    karven_text<128> fnou{};  // output file name (variable odFname)
    std::int32_t lfnou{};
    karven_text<128> dnin{};  // input directory
    std::int32_t ldnin{};
    karven_text<128> dnou{};  // output directory
    std::int32_t ldnou{};
    karven_text<128> fnop{};  // full name of the file being opened
    std::int32_t lfnop{};
    karven_text<128> fninco{};  // column file read by the calibration command and SLICE
    std::int32_t lfninco{};
    karven_text<128> fnouco{};  // column file written by SLICE
    std::int32_t lfnouco{};
    karven_text<128> fninpol{};  // file read by CUMULATE and the power-spectrum command
    karven_text<32> extname{};  // extension given to result files
    std::int32_t lextname{};
    karven_text<128> scanname{};  // scan name of SCAN and SET
    std::int32_t lscanname{};
    karven_text<8> scandate{};  // scan date of SCAN and SET
    std::int32_t lscandate{};
    zib_logical filein{};  // the last FILE command named an input file
    karven_text<6> fkou{};  // format name of the output file
    std::int32_t nrf{};  // format number of the current data
    std::int32_t nrfou{};  // format number of the output file
    std::int32_t irdat{};  // data state: -1 none, 0 being read, 1 or more present
    std::int32_t irg{};  // 1 when gridded data exist
    zib_logical placed{};  // the data have been placed on the regular grid
    zib_logical converted{};  // the data have been converted by CONVERT
    std::int32_t lhead{};  // header values in front of the data in the data buffers
    std::int32_t nyrp{};  // rows per receiver pixel
    std::int32_t nyt{};  // rows of all usable receiver pixels
    std::int32_t nj{};  // buffer dimensions of INITIALIZE; also the J, H and K table counts
    std::int32_t nh{};
    std::int32_t nk{};
    std::int32_t naddcolsl{};  // columns added on the left and on the right by EXPAND and EXTRACT
    std::int32_t naddcolsr{};
    std::int32_t nborstrg{};  // neighbour counts of INTERPOLATE
    std::int32_t nborsgrg{};
    zib_logical keeppix{};  // INTERPOLATE and GRID keep the existing pixels
    zib_logical vxy{};  // interpolation directions of INTERPOLATE BLANKS
    zib_logical vyx{};
    std::int32_t navx{};  // box widths of the box smoothing
    std::int32_t navy{};
    std::int32_t nrbuf{};  // store buffer number
    std::int32_t nrstwting{};  // weighting number of the statistics commands
    double rgval{};  // value of a gridded pixel reported by LIST and SHOW
    std::int32_t modekurvo{};  // hand-over mode of the current data to the plotting library, 1 to 3
    double freqmhz{};  // observing frequency, MHz
    std::int32_t kindxys{};  // parameters of the XYS reader
    std::int32_t nmapxy{};
    double fgausx{};
    double fgausy{};
    zib_logical sortinlist{};  // observation lists are sorted when they are built
    karven_text<32> blank{};  // 32 blanks, used to clear texts
    double blankv{};  // blanking value
    double blankt{};  // blanking tolerance
    double bvmn{};  // a value v is blanked when bvmn <= v <= bvmx
    double bvmx{};
    double factorr{};  // arcseconds per radian
    double factord{};  // arcseconds per degree
    double factoram{};  // arcseconds per arcminute
    double factoras{};
    double factormas{};  // arcseconds per milliarcsecond
};
extern karven_defs_t karven_defs;
