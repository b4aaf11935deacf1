// The data buffers: allocation, the new copy that takes turns with the data in use, the grid
// result in the grid work array, the releases, the allocation report and FREE.
#include <gtest/gtest.h>

#include "interpreter/variables/program_variables.h"
#include <algorithm>
#include <functional>

#include "karven/core/data/buffers.h"
#include "karven/core/handlers.h"
#include "data_fixture.h"

namespace {

struct BuffersTest : DataTest {
    karven_dasrg_t &rg = karven_dasrg;
    karven_dasts_t &ts = karven_dasts;
    karven_dpointers_t &v = karven_dpointers;
    karven_grsw_t &g = karven_grsw;

    // The grid result in use, as the gridder hands it over.
    void grid_result(std::size_t n) {
        g.grs8.assign(n, 1.0);
        g.dimgrs8 = static_cast<std::int32_t>(n);
        rg.rgs8 = g.grs8;
        v.ds8 = g.grs8;
        rg.dimrg = v.dimds8 = g.dimgrs8;
        rg.pointstogrs = true;
    }
    std::string free_command(const std::string &words, int &status) {
        parse("FREE " + words);
        status = 0;
        karven_test::CaptureStdout cap;
        midealloc(line_, status);
        return cap.take();
    }
};

template <class T> bool refers(std::span<T> p, const karven_storage<T> &s) { return karven_refers(p, s); }

}  // namespace

TEST_F(BuffersTest, GriddedSignalsAllocateWithTheView) {
    int error = 0;
    rg.dasrgs4.assign(3, 1.0f);
    rg.rgs4 = rg.dasrgs4;
    rg.dimrg4 = 3;
    miallocrgs8(2, 10, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(rg.dimrg, 12);
    EXPECT_EQ(v.dimds8, 12);
    EXPECT_TRUE(refers(rg.rgs8, rg.dasrgs8));
    EXPECT_TRUE(refers(v.ds8, rg.dasrgs8));
    // Never both precisions.
    EXPECT_TRUE(rg.dasrgs4.empty());
    EXPECT_EQ(rg.dimrg4, 0);
    // The same size returns at once: storage, values and view stay.
    rg.dasrgs8[5] = 42;
    const double *where = rg.dasrgs8.data();
    miallocrgs8(0, 12, error);
    EXPECT_EQ(rg.dasrgs8.data(), where);
    EXPECT_EQ(rg.dasrgs8[5], 42);
    // A size of 0 is refused and releases the signals.
    karven_test::CaptureStdout cap;
    miallocrgs8(0, 0, error);
    EXPECT_EQ(cap.take(), "allocRGs8: Can't allocate negative or 0 memory !\n          Requested dimension 0\n");
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(rg.dasrgs8.empty());
    EXPECT_EQ(rg.dimrg, 0);
    // Beyond what the 4-byte lengths hold: refused alike.
    error = 0;
    karven_test::CaptureStdout cap2;
    miallocrgs8(1, 3000000000LL, error);
    EXPECT_EQ(cap2.take(),
              "allocRGs8: Can't allocate negative or 0 memory !\n          Requested dimension 3000000001\n");
    EXPECT_EQ(error, 1);
}

TEST_F(BuffersTest, TheTwoStoragesTakeTurns) {
    int error = 0;
    miallocrgs8(0, 4, error);
    rg.dasrgs8.assign({1, 2, 3, 4});
    // A new copy goes into the free storage, then becomes the one in use.
    miallocrgs8nonly(6, error);
    ASSERT_EQ(error, 0);
    EXPECT_TRUE(refers(rg.rgs8n, rg.dasrgs8n));
    EXPECT_EQ(rg.dimrgn, 6);
    for (std::size_t i = 0; i < 6; ++i) rg.rgs8n[i] = 10.0 + static_cast<double>(i);
    const double *copy = rg.dasrgs8n.data();
    mideallocrgs8only(error);
    mipointrgs8(error);
    ASSERT_EQ(error, 0);
    EXPECT_TRUE(rg.dasrgs8.empty());
    EXPECT_EQ(rg.rgs8.data(), copy);
    EXPECT_EQ(v.ds8.data(), copy);
    EXPECT_EQ(rg.dimrg, 6);
    EXPECT_EQ(v.dimds8, 6);
    EXPECT_EQ(rg.dimrgn, 0);
    EXPECT_TRUE(rg.rgs8n.empty());
    EXPECT_EQ(rg.rgs8[5], 15.0);
    // The next copy goes into the first storage again.
    miallocrgs8nonly(2, error);
    EXPECT_TRUE(refers(rg.rgs8n, rg.dasrgs8));
    // A failed command discards its copy; the data in use stay.
    mideallocrgs8nonly(error);
    EXPECT_TRUE(rg.dasrgs8.empty());
    EXPECT_EQ(rg.rgs8.data(), copy);
    EXPECT_EQ(rg.dimrgn, 0);
    // Both storages held: refused, nothing changes.
    miallocrgs8nonly(3, error);
    karven_test::CaptureStdout cap;
    miallocrgs8nonly(3, error);
    EXPECT_EQ(cap.take(), "allocRGs8nOnly: ERROR ! Both dAsRGs8 & dAsRGs8n are allocated\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(rg.dimrgn, 3);
    // With both allocated the first storage wins the re-pointing.
    error = 0;
    mipointrgs8(error);
    EXPECT_TRUE(refers(rg.rgs8, rg.dasrgs8));
    EXPECT_TRUE(refers(v.ds8, rg.dasrgs8));
}

TEST_F(BuffersTest, TheMembersOfTheNewCopyNameTheirStorages) {
    int error = 0;
    miallocrgy8nonly(5, error);
    EXPECT_TRUE(refers(rg.rgy8n, rg.dasrgy8));
    ts.dimy = 0;
    mipointrgy8(error);
    EXPECT_EQ(rg.dimrgy, 5);
    EXPECT_EQ(v.dimdy8, 5);
    EXPECT_EQ(ts.dimy, 5);
    EXPECT_TRUE(refers(v.dy8, rg.dasrgy8));
    struct {
        void (*call)(int &);
        const char *message;
    } rows[] = {
        {mipointrgst8, "pointRGst8: ERROR ! Neither dAsRGst8 nor dAsRGst8n are allocated\n"},
        {mipointrgx8, "pointRGx8: ERROR ! Neither dAsRGx8 nor dAsRGx8n are allocated\n"},
        {mideallocrgx8nonly, "deAllocRGx8nOnly: ERROR ! rgX8 is not associated neither with dAsRGx8 nor with dAsRGx8n\n"},
        {mideallocrgs8only, "deAllocRGs8: ERROR ! rgS8 is not associated neither with dAsRGs8 nor with dAsRGs8n\n"},
    };
    for (const auto &r : rows) {
        error = 0;
        karven_test::CaptureStdout cap;
        r.call(error);
        EXPECT_EQ(cap.take(), r.message);
        EXPECT_EQ(error, 1);
    }
    // A pointer left on a released storage is disconnected by a re-pointing that finds none.
    v.dst8 = std::span<double>(rg.dasrgy8);
    error = 0;
    karven_test::CaptureStdout quiet;
    mipointrgst8(error);
    EXPECT_TRUE(v.dst8.empty());
    EXPECT_TRUE(rg.rgst8.empty());
}

TEST_F(BuffersTest, TheGridResultIsReleasedWithTheGriddedSignals) {
    int error = 0;
    rg.dasrgs8.assign(3, 0.0);  // a new copy's storage is left alone
    grid_result(8);
    mideallocrgs8(error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(g.grs8.empty());
    EXPECT_EQ(g.dimgrs8, 0);
    EXPECT_FALSE(rg.pointstogrs);
    EXPECT_EQ(rg.dimrg, 0);
    EXPECT_EQ(rg.dimrgn, 0);
    EXPECT_EQ(rg.dasrgs8.size(), 3u);
    // A 4-byte grid result in use: nothing is released.
    g.grs4.assign(4, 1.0f);
    rg.rgs4 = g.grs4;
    rg.pointstogrs = true;
    rg.dimrg = 4;
    mideallocrgs8(error);
    EXPECT_EQ(g.grs4.size(), 4u);
    EXPECT_TRUE(rg.pointstogrs);
    EXPECT_EQ(rg.dimrg, 0);
    // Neither grid array in use: an inconsistency, reported; the lengths stay.
    rg.rgs4 = {};
    rg.dimrg = 7;
    karven_test::CaptureStdout cap;
    mideallocrgs8(error);
    EXPECT_EQ(cap.take(), "deallocRGs8: ERROR ! pointsToGrS=.true. but rgS4 is not associated with grS4\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(rg.dimrg, 7);
}

TEST_F(BuffersTest, ANewCopyOfTheGridResultReplacesIt) {
    int error = 0;
    grid_result(6);
    miallocrgs8nonly(6, error);
    EXPECT_TRUE(refers(rg.rgs8n, rg.dasrgs8));
    // Discarded: the grid result stays in use.
    mideallocrgs8nonly(error);
    EXPECT_TRUE(rg.dasrgs8.empty());
    EXPECT_TRUE(rg.pointstogrs);
    EXPECT_TRUE(refers(rg.rgs8, g.grs8));
    // Kept: the grid array goes and the copy is the data in use.
    miallocrgs8nonly(6, error);
    mideallocrgs8only(error);
    EXPECT_TRUE(g.grs8.empty());
    EXPECT_FALSE(rg.pointstogrs);
    mipointrgs8(error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(refers(rg.rgs8, rg.dasrgs8));
    EXPECT_TRUE(refers(v.ds8, rg.dasrgs8));
}

TEST_F(BuffersTest, BackupAndSpikeBuffers) {
    int error = 0;
    EXPECT_EQ(output([&] { miallocbck(1, 4, error); }), "allocBck: Allocated BACKUP, dim. 5\n");
    EXPECT_EQ(karven_bckbuf.dimbck, 5);
    EXPECT_EQ(output([&] { miallocbck(0, 5, error); }), "");  // the size held: silent
    EXPECT_EQ(output([&] { miallocbck(0, 0, error); }),
              "allocBck: Can't get negative or 0 memory !\n         Requested dimension 0\n");
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(karven_bckbuf.bckbuf.empty());
    EXPECT_EQ(karven_bckbuf.dimbck, 0);

    auto &sp = karven_spbuf;
    error = 0;
    miallocsp(2, 10, error);
    EXPECT_EQ(sp.dimsp, 12);
    sp.ndtsp = 10;
    const auto *marks = sp.spbuf.data();
    miallocsp(2, 10, error);
    EXPECT_EQ(sp.spbuf.data(), marks);
    miallocsp(4, 10, error);  // another header length: made again
    EXPECT_EQ(sp.dimsp, 14);
    EXPECT_EQ(sp.spbuf.size(), 14u);
    EXPECT_EQ(output([&] { miallocsp(0, 0, error); }),
              "getSpVM: Can't get negative memory !\n        Requested dimension 0\n");
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(sp.spbuf.empty());
    sp.spbuf.assign(3, 0);
    error = 0;
    EXPECT_EQ(output([&] { miallocsp(-1, 5, error); }), "getSpVM: HEADER length negative !\n");
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(sp.spbuf.empty());
}

TEST_F(BuffersTest, TheViewReleasesEveryKindOfTheQuantity) {
    int error = 0;
    mialloctss8(0, 5, error);
    v.ds8 = ts.tss8;
    v.dimds8 = 5;
    miallocrgs8(0, 3, error);
    mideallocds8(error);
    EXPECT_TRUE(v.ds8.empty());
    EXPECT_EQ(v.dimds8, 0);
    EXPECT_TRUE(ts.dastss8.empty());
    EXPECT_TRUE(rg.dasrgs8.empty());
    EXPECT_EQ(ts.dims, 0);
    ts.dastsx8.assign(2, 0.0);
    ts.tsx8 = ts.dastsx8;
    rg.dasrgx8n.assign(2, 0.0);
    v.dx8 = ts.tsx8;
    v.dimdx8 = 2;
    mideallocdx8();
    EXPECT_TRUE(ts.dastsx8.empty() && rg.dasrgx8n.empty() && v.dx8.empty() && ts.tsx8.empty());
    EXPECT_EQ(v.dimdx8, 0);
}

TEST_F(BuffersTest, TheAllocationReport) {
    int error = 0;
    mialloctss8(0, 2, error);
    ts.dastsel8n.assign(1, 0.0);
    g.grw8.assign(1, 0.0);
    const std::string out = output(michkallocated);
    EXPECT_NE(out.find("chkAllocated: Array dAsTSs8 allocated\n"), std::string::npos);
    EXPECT_NE(out.find("chkAllocated: Array dAsTSel8n allocated\n"), std::string::npos);
    EXPECT_NE(out.find("chkAllocated: Array grW8 allocated\n"), std::string::npos);
    int status = 0;
    free_command("VM", status);
    EXPECT_EQ(status, 0);
    const std::string after = output(michkallocated);
    std::vector<std::string> lines;
    for (std::size_t p = 0, q; (q = after.find('\n', p)) != std::string::npos; p = q + 1)
        lines.push_back(after.substr(p, q - p));
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "chkAllocated: Array dAsTSs8 not allocated");
    EXPECT_EQ(lines[23], "chkAllocated: Array dAsRGel8n not allocated");
    EXPECT_EQ(lines[24], "chkAllocated: pointsToGrS is false");
    EXPECT_EQ(lines[28], "chkAllocated: Array grW8 not allocated");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.ends_with(" not allocated"); }),
              28);
}

TEST_F(BuffersTest, FreeTakesWholeWordsAndPrefixes) {
    int status = 0;
    EXPECT_EQ(free_command("xyz", status), "dealloc: Don't know the memory XYZ\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(free_command("RGSX", status), "dealloc: Don't know the memory RGSX\n");
    EXPECT_EQ(status, 1);
    parse("FREE");
    status = 0;
    karven_test::CaptureStdout cap;
    midealloc(line_, status);
    EXPECT_EQ(cap.take(), "dealloc: FREE what ?\n");
    EXPECT_EQ(status, 1);

    struct {
        const char *word;
        std::function<void()> fill;
        std::function<bool()> released;
    } rows[] = {
        {"WEIGHTS", [this] { ts.dastsw8.assign(2, 0.0); ts.dimw = 2; }, [this] { return ts.dastsw8.empty() && ts.dimw == 0; }},
        {"MASK", [] { karven_mbuf.mbuf.assign(2, 0); karven_mbuf.dimm = 2; }, [] { return karven_mbuf.mbuf.empty() && karven_mbuf.dimm == 0; }},
        {"SPIKES", [] { karven_spbuf.spbuf.assign(2, 0); karven_spbuf.dimsp = 2; }, [] { return karven_spbuf.spbuf.empty() && karven_spbuf.dimsp == 0; }},
        {"SIGNALS", [this] { ts.dastss4.assign(2, 0.0f); ts.dastss8.assign(2, 0.0); }, [this] { return ts.dastss4.empty() && ts.dastss8.empty(); }},
        {"S", [this] { ts.dastss8.assign(2, 0.0); ts.dims = 2; }, [this] { return ts.dastss8.empty() && ts.dims == 0; }},
        {"BCK", [] { karven_bckbuf.bckbuf.assign(2, 0.0); karven_bckbuf.dimbck = 2; }, [] { return karven_bckbuf.bckbuf.empty() && karven_bckbuf.dimbck == 0; }},
        {"ST", [this] { rg.dasrgst8.assign(2, 0.0); }, [this] { return rg.dasrgst8.empty(); }},
        {"AZ", [this] { ts.dastsaz8.assign(2, 0.0); }, [this] { return ts.dastsaz8.empty(); }},
        {"EL", [this] { rg.dasrgel8n.assign(2, 0.0); }, [this] { return rg.dasrgel8n.empty(); }},
        {"X", [this] { ts.dastsx8.assign(2, 0.0); }, [this] { return ts.dastsx8.empty(); }},
        {"Y", [this] { rg.dasrgy8.assign(2, 0.0); }, [this] { return rg.dasrgy8.empty(); }},
        {"RG", [this] { rg.dasrgs8.assign(2, 0.0); rg.dasrgs4n.assign(2, 0.0f); }, [this] { return rg.dasrgs8.empty() && rg.dasrgs4n.empty(); }},
        {"RGS", [this] { g.grs8.assign(2, 0.0); g.grs4.assign(2, 0.0f); }, [this] { return g.grs8.empty() && g.grs4.empty() && g.dimgrs8 == 0; }},
        {"RGW", [this] { g.grw8.assign(2, 0.0); g.dimgrw8 = 2; }, [this] { return g.grw8.empty() && g.dimgrw8 == 0; }},
        {"J", [] { karven_jhk.jx.assign(2, 0.0); karven_jhk.dimj = 2; karven_defs.nj = 2; }, [] { return karven_jhk.jx.empty() && karven_defs.nj == 0; }},
        {"K", [] { karven_jhk.ky.assign(2, 0.0); karven_jhk.dimk = 2; karven_defs.nk = 2; }, [] { return karven_jhk.ky.empty() && karven_jhk.dimk == 0; }},
    };
    for (const auto &r : rows) {
        r.fill();
        EXPECT_EQ(free_command(r.word, status), "") << r.word;
        EXPECT_EQ(status, 0) << r.word;
        EXPECT_TRUE(r.released()) << r.word;
    }
    // Twice in a row, FREE VM finds everything released and says nothing.
    EXPECT_EQ(free_command("VM", status), "");
    EXPECT_EQ(free_command("VM", status), "");
    EXPECT_EQ(status, 0);
}

TEST_F(BuffersTest, FreeLeavesNoPointerOnWhatItReleased) {
    int status = 0;
    // The grid result in use, released by RGS: the signals and the view let go of it.
    grid_result(5);
    g.grw8.assign(5, 1.0);
    g.haveweights = true;
    free_command("RGS", status);
    EXPECT_TRUE(rg.rgs8.empty());
    EXPECT_TRUE(v.ds8.empty());
    EXPECT_EQ(rg.dimrg, 0);
    EXPECT_EQ(v.dimds8, 0);
    EXPECT_FALSE(rg.pointstogrs);
    free_command("RGW", status);
    EXPECT_FALSE(g.haveweights);
    // The time-series signals shown by the view.
    int error = 0;
    mialloctss8(0, 4, error);
    v.ds8 = ts.tss8;
    v.dimds8 = 4;
    free_command("SI", status);
    EXPECT_TRUE(v.ds8.empty());
    EXPECT_EQ(v.dimds8, 0);
    // Weights.
    ts.dastsw8.assign(3, 0.0);
    ts.tsw8 = ts.dastsw8;
    v.dw8 = ts.dastsw8;
    v.dimdw8 = 3;
    free_command("W", status);
    EXPECT_TRUE(ts.tsw8.empty());
    EXPECT_TRUE(v.dw8.empty());
    // System offsets that share the x offsets.
    ts.dastsx8.assign(3, 0.0);
    ts.tsx8 = ts.dastsx8;
    v.dsyxoff8 = ts.dastsx8;
    v.dimdsyxoff8 = 3;
    free_command("X", status);
    EXPECT_TRUE(v.dsyxoff8.empty());
    EXPECT_EQ(v.dimdsyxoff8, 0);
    // A pointer on storage that stays is kept.
    ts.dastsy8.assign(3, 0.0);
    v.dsyyoff8 = ts.dastsy8;
    free_command("X", status);
    EXPECT_FALSE(v.dsyyoff8.empty());
}

TEST_F(BuffersTest, FreeDeletesTheVariablesOnWhatItReleases) {
    int error = 0;
    miallocrgs8(0, 4, error);
    bool failed = false;
    zib_def_dble("rgData", rg.rgs8, 1, 4, false, failed);
    ASSERT_FALSE(failed);
    grid_result(4);  // rgData may also show the grid result
    int status = 0;
    free_command("RG", status);
    EXPECT_FALSE(variable_exists("rgData"));
    zib_def_dble("rgData", rg.rgs8, 1, 4, false, failed);
    grid_result(4);
    free_command("RGS", status);
    EXPECT_FALSE(variable_exists("rgData"));
    ts.dastsw8.assign(2, 0.0);
    zib_def_dble("dataW", ts.dastsw8, 1, 2, false, failed);
    free_command("VM", status);
    EXPECT_FALSE(variable_exists("dataW"));
}
