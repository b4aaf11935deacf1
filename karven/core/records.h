#pragma once
// Global records of the program's start-up, message channel and dispatcher,
// and the fields of other areas' records that start-up, the dispatcher, the
// prompt and the shared utilities read. An area that owns one of the
// records below adds its further fields here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Version stamps that writers of data files copy.
struct karven_version_t {
    std::int32_t mcdate = 0;   // 20200512
    double mctime = 0.0;       // 92700
    std::string mcversion;     // 34 characters, blank-padded
    std::int16_t nropsys = 0;  // operating-system number
};
extern karven_version_t karven_version;

// Prompt and the names of the run's LOG and MES files.
struct karven_fnlm_t {
    std::string prompt = std::string(10, ' ');   // current prompt, blank-padded to 10
    std::string prompto = std::string(10, ' ');  // start-up prompt, for file names
    int lblank = 0;                              // significant characters of prompt
    int lblankorig = 0;                          // length of the start-up prompt (6)
    std::string fnlog = std::string(12, ' ');
    std::string fnmes = std::string(12, ' ');
    int lfnam = 0;                               // common used length of fnlog and fnmes
};
extern karven_fnlm_t karven_fnlm;

struct karven_sysinfo_t {
    std::string sysdatestart = std::string(20, ' ');
    std::string sysinfo = std::string(20, ' ');  // login@host, cut to 20
    std::string uid = std::string(20, ' ');
};
extern karven_sysinfo_t karven_sysinfo;

struct karven_exppar_t {
    double exptrppd = 0.0;  // validity period in days of receiver-pixel parameter files
};
extern karven_exppar_t karven_exppar;

struct karven_dev_t {
    int idev = 0;  // -1 after the defaults, 1 once a device is open, 0 after CLOSE DEVICE
};
extern karven_dev_t karven_dev;

// The procedure file the run executes (blank when none).
struct karven_proc_t {
    std::string procname = std::string(80, ' ');
    int lproc = 0;
};
extern karven_proc_t karven_proc;

// The message channel: the MES file's unit and a text composed for mimessage4.
struct karven_message_t {
    int lunmes = 0;
    std::string mtext = std::string(512, ' ');
    int lmtext = 0;
};
extern karven_message_t karven_message;

// Status of the running command (0 success) and its name while it runs.
struct karven_status_t {
    std::int32_t stat = 0;
    std::string command;
    bool not_built = false;  // a routine of the command is not built yet
};
extern karven_status_t karven_status;

struct karven_history_t {
    bool historyinitialized = false;  // true only between INITIALIZE and the next command
};
extern karven_history_t karven_history;

// Codes exchanged with the interpreter's loop routine by the sub-dialog reader.
struct karven_iocode_t {
    int icode = 0;
    int ocode = 0;
};
extern karven_iocode_t karven_iocode;

// Fixed logical units.
struct karven_lun_t {
    int lunin = 0, lunin2 = 0, lunou = 0, luncol = 0, lunlast = 0, lunmax = 0;
};
extern karven_lun_t karven_lun;

// Defaults and per-command scratch of the handlers.
struct karven_defs_t {
    std::int32_t iopt = 0, narg = 0, iarg = 0;
    std::int32_t nrf = 0;
    double blankv = 0.0, blankt = 0.0;
    std::string blank = std::string(32, ' ');
};
extern karven_defs_t karven_defs;

// Observation header of the current data.
struct karven_tdhea_t {
    std::string title = std::string(64, ' ');
    std::int32_t nrobstype = 0;
    bool dbleprec = false;  // the current data are held in 8-byte reals
};
extern karven_tdhea_t karven_tdhea;

// Gridded data.
struct karven_dasrg_t {
    std::int32_t nz = 0;
};
extern karven_dasrg_t karven_dasrg;

// Time-series data.
struct karven_dasts_t {
    std::int64_t dims = 0;  // length of the signal storage; 0 or less when none is held
    std::int32_t nxy = 0;
};
extern karven_dasts_t karven_dasts;

// READ options.
struct karven_reaopt_t {
    std::int32_t nrfin = 0;
};
extern karven_reaopt_t karven_reaopt;

// Receiver pixels of the current receiver.
inline constexpr int karven_max_rps = 3200;
struct karven_febe_t {
    std::int32_t nrps = 0, nurps = 0, nronrp = 0, nrrefrp = 0;
    std::array<std::int32_t, karven_max_rps> nrrps{};
};
extern karven_febe_t karven_febe;

// Fresh records (tests).
void karven_records_reset_for_tests();
