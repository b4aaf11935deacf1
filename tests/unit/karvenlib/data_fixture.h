#pragma once
// Fixture of the data-buffer and observation-list tests: the program's languages, command lines
// parsed for the argument getters, and list entries appended as the list loader appends them.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/core/arguments.h"
#include "interpreter/core/command_parser.h"
#include "interpreter/variables/access.h"
#include "karven/core/data/obslist.h"
#include "karven/core/languages.h"
#include "karven/input/rec_entryol.h"
#include "karven_fixture.h"

// One listed file as its header gives it (the loader's defaults where not set).
struct list_entry {
    std::string file = "scan.fits";
    std::string source = "------------";
    std::string projid = "--------";
    std::string procedure = "--------";
    std::string lambda = "----------";
    std::string lense = "----------";
    std::string date = "--------";
    double jd = 2399999.5;
    double lst = -3600;
    double elevation = -1;
    double hpbwx = -1, hpbwy = -1;
    double beamsep = 0;
    double rotation = 0;
    double x = 0, y = 0;
    double rms = 0;
    double humidity = 0;
    int system = 1;
    int nrps = 1;
    int ndc = 0;
    int onrp = 0;
    int scan = 0;
    int nx = 0, ny = 0;
};

struct DataTest : KarvenTest {
    std::string line_;

    void SetUp() override {
        KarvenTest::SetUp();
        karven_test::CaptureStdout quiet;
        load_karven();
    }
    // Parses a command line of the program's main language, for the argument getters.
    void parse(const std::string &text) {
        line_ = "OLVU\\" + text;
        int n = static_cast<int>(line_.size());
        std::string command;
        bool error = false;
        karven_test::CaptureStdout quiet;
        zib_find(command, line_, n, error);
        quiet.take();
        line_.resize(static_cast<std::size_t>(n));
        ASSERT_FALSE(error) << text;
    }
    // Appends an entry to the input list through the staging record, as the loader does.
    static void append(const list_entry &e) {
        auto &s = karven_entryol;
        s = karven_entryol_t{};
        s.sournameol = e.source;
        s.projidol = e.projid;
        s.obsprocol = e.procedure;
        s.lambdastrol = e.lambda;
        s.lensestrol = e.lense;
        s.datestrol = e.date;
        s.jdool = e.jd;
        s.lststartol = e.lst;
        s.elstartol = e.elevation;
        s.hpbwxol = e.hpbwx;
        s.hpbwyol = e.hpbwy;
        s.beamsepol = e.beamsep;
        s.rotcool = e.rotation;
        s.xprocdol = e.x;
        s.yprocdol = e.y;
        s.drmsol = e.rms;
        s.hambientol = e.humidity;
        s.isyst2ol = e.system;
        s.nrpsol = e.nrps;
        s.nnasrpsol = e.ndc;
        s.nronrpol = e.onrp;
        s.nrscanol = e.scan;
        s.nxol = e.nx;
        s.nyol = e.ny;
        int error = 0;
        milistentry(false, e.file, error);
        ASSERT_EQ(error, 0);
    }
    // The file names of the input list, in order.
    static std::vector<std::string> files() {
        std::vector<std::string> out;
        for (int i = 0; i < karven_obslist.nobsin; ++i)
            out.emplace_back(karven_obslist.olfnin[static_cast<std::size_t>(i)].trimmed());
        return out;
    }
    // What f prints on the terminal.
    template <class F> static std::string output(F &&f) {
        karven_test::CaptureStdout cap;
        f();
        return cap.take();
    }
    // Whether an interpreter variable of that name exists.
    static bool variable_exists(std::string_view name) {
        zib_vardesc d;
        bool error = false;
        karven_test::CaptureStdout quiet;
        zib_variable_getdesc("TEST", name, false, d, error);
        return !error;
    }
};
