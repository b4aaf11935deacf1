#pragma once
// The astronomy package's six command languages: registration, the run
// routine of each language and the entry that runs one STELO\ line from code.
#include <string>
#include <string_view>
#include <vector>

// Vocabularies in stored order: " NAME" a command, "/NAME" an option.
const std::vector<std::string> &stelo_vocabulary();
const std::vector<std::string> &svki_vocabulary();
const std::vector<std::string> &ulmoroffline_vocabulary();
const std::vector<std::string> &ulmoronline_vocabulary();
const std::vector<std::string> &alma_vocabulary();
const std::vector<std::string> &kolm_vocabulary();

// mode "LIBRARY" registers STELO\ alone; any other mode all six languages.
void load_stelo(std::string_view mode);

void run_stelo(const std::string &line, std::string_view command, bool &error);
void run_svki(const std::string &line, std::string_view command, bool &error);
void run_ulmoroffline(const std::string &line, std::string_view command, bool &error);
void run_ulmoronline(const std::string &line, std::string_view command, bool &error);
void run_alma(const std::string &line, std::string_view command, bool &error);
void run_40m(const std::string &line, std::string_view command, bool &error);

// Runs one STELO\ line from program code. A line that cannot be analysed,
// belongs to another language or fails is reported (fatal severity, with
// the line) and returned as an error.
void stelo_exec(std::string_view line, bool &error);

// The error routine of the six languages: reads and clears an error left
// pending by the plotting library.
bool stelo_plot_error();
