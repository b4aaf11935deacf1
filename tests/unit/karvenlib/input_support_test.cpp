// Support of the readers: the FITS unit registry, the time-series storages,
// the privileged-user test, upper-casing and the telescope argument.
#include <gtest/gtest.h>

#include "interpreter/core/command_parser.h"
#include "karven/buffers/milowtoup.h"
#include "karven/core/data/ts_buffers.h"
#include "karven/core/privileged.h"
#include "karven/core/rec_uid.h"
#include "karven/formats/ts_alloc.h"
#include "karven/input/fitsunits.h"
#include "karven/input/migetfitsf.h"
#include "karven_fixture.h"
#include "rawscan.h"

namespace {

struct InputSupport : KarvenTest {
    void TearDown() override {
        mifitsunits_reset_for_tests();
        karven_login_name_for_tests("");
        KarvenTest::TearDown();
    }
    static std::string capture(const std::function<void()> &f) {
        karven_test::CaptureStdout cap;
        f();
        return cap.take();
    }
    std::string scan() {
        rawscan::Scenario s;
        rawscan::add_pixel_grid(s, 1, 1, 0.0);
        rawscan::add_track(s, 2.0);
        std::string error;
        return rawscan::write_rawscan_in(s, dir_.str(), error);
    }
};

} // namespace

TEST_F(InputSupport, FitsUnitsOpenReplaceAndClose) {
    const std::string path = scan();
    int st = 0;
    mifitsopen(4, path, false, st);
    ASSERT_EQ(st, 0);
    fitsfile *first = mifitsfile(4);
    ASSERT_NE(first, nullptr);
    // Opening on a busy unit closes its file first: one file per unit.
    mifitsopen(4, path, false, st);
    EXPECT_EQ(mifitsopencount(), 1);
    // A status already set does nothing.
    st = 7;
    mifitsopen(5, path, false, st);
    EXPECT_EQ(mifitsfile(5), nullptr);
    st = 0;
    mifitsopen(5, dir_.str() + "/none.fits", false, st);
    EXPECT_EQ(st, 104);
    EXPECT_EQ(mifitsfile(5), nullptr);
    {
        // The guard closes on every way out, unless released.
        st = 0;
        mifitsopen(6, path, false, st);
        mifitsunit_guard g6(6), g4(4);
        g4.release();
    }
    EXPECT_EQ(mifitsfile(6), nullptr);
    EXPECT_NE(mifitsfile(4), nullptr);
    // A failed reader still closes: the close keeps the first status.
    st = 3;
    mifitsclose(4, st);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(mifitsopencount(), 0);
    st = 0;
    mifitsclose(4, st); // nothing open: nothing happens
    EXPECT_EQ(st, 0);
    st = 0;
    mifitscreate(7, "!" + dir_.str() + "/new.fits", st);
    EXPECT_EQ(st, 0);
    EXPECT_NE(mifitsfile(7), nullptr);
}

TEST_F(InputSupport, TimeSeriesStorages) {
    auto &d = karven_dasts;
    int error = 0;
    mialloctsx8(0, 10, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(d.dimx, 10);
    EXPECT_EQ(d.tsx8.data(), d.dastsx8.data());
    d.dastsx8[3] = 5.0;
    mialloctsx8(2, 8, error); // the same size keeps the values
    EXPECT_EQ(d.dastsx8[3], 5.0);
    mialloctsx8(0, 12, error);
    EXPECT_EQ(d.dimx, 12);
    // A size below 1: the message, the quantity released, error 1. The x
    // allocator's dimension line goes to the message file only.
    std::string out = capture([&] { mialloctsx8(0, 0, error); });
    EXPECT_EQ(out, "allocTSx8: Can't allocate negative or 0 memory !\n");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(d.dimx, 0);
    EXPECT_TRUE(d.tsx8.empty());
    error = 0;
    out = capture([&] { mialloctsaz8(-3, 1, error); });
    EXPECT_EQ(out, "allocTSaz8: Can't allocate negative or 0 memory !\n           Requested dimension -2\n");
    // Beyond what a 4-byte length holds: refused alike.
    error = 0;
    out = capture([&] { mialloctsel8(0, 3000000000LL, error); });
    EXPECT_EQ(
        out,
        "allocTSel8: Can't allocate negative or 0 memory !\n           Requested dimension 3000000000\n");
    EXPECT_EQ(error, 1);
    // The 8-byte signals release the 4-byte ones first.
    d.dastss4.assign(4, 1.0f);
    d.dims4 = 4;
    error = 0;
    mialloctss8(0, 6, error);
    EXPECT_EQ(d.dims, 6);
    EXPECT_EQ(d.dims4, 0);
    EXPECT_TRUE(d.dastss4.empty());
    midealloctss8();
    EXPECT_EQ(d.dims, 0);
    EXPECT_TRUE(d.tss8.empty());
    mialloctsmjd8(0, 3, error);
    midealloctsmjd8();
    EXPECT_EQ(d.dimmjd, 0);
}

TEST_F(InputSupport, PrivilegedUserIsAWholeNameFromTheSettings) {
    karven_login_name_for_tests("obs2");
    EXPECT_FALSE(karven_privileged_user(1)); // no id configured
    karven_uid.mcuid1 = "obs";
    EXPECT_FALSE(karven_privileged_user(1)); // a prefix is not the name
    karven_uid.mcuid1 = "obs2";
    EXPECT_TRUE(karven_privileged_user(1));
    EXPECT_FALSE(karven_privileged_user(3));
    EXPECT_TRUE(karven_privileged_user(0));  // any id
    EXPECT_FALSE(karven_privileged_user(7));
    karven_uid.mcuid3 = "obs2";
    EXPECT_TRUE(karven_privileged_user(3));
    karven_login_name_for_tests("");
    EXPECT_FALSE(karven_login_name().empty()); // the process's own login
}

TEST_F(InputSupport, UpperCase) {
    std::string t = "onTheFly map  ";
    milowtoup(t);
    EXPECT_EQ(t, "ONTHEFLY MAP  ");
    karven_text<8> k("ab-z9");
    milowtoup(k);
    EXPECT_EQ(k, "AB-Z9");
}

TEST_F(InputSupport, TelescopeArgument) {
    auto run = [&](std::string text, int &nrtel, int &status) {
        int n = static_cast<int>(text.size());
        std::string command;
        bool error = false;
        capture([&] { zib_find(command, text, n, error); });
        text.resize(static_cast<std::size_t>(n));
        status = 0;
        return capture([&] { migettelnr2(text, 1, nrtel, status); });
    };
    int nrtel = 0, status = 0;
    EXPECT_EQ(run("SAY TEL APEX", nrtel, status), "");
    EXPECT_EQ(nrtel, 7);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run("SAY TEL", nrtel, status), "");
    EXPECT_EQ(status, -1);
    nrtel = -1;
    EXPECT_EQ(run("SAY TEL", nrtel, status), "getTelNr2: Wrong telescope number !\n          (-1)\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(run("SAY TEL Arecibo", nrtel, status), "getTelNr2: Unknown telescope: arecibo\n");
    EXPECT_EQ(status, 2);
}
