// Files whose header does not hold together are refused when opened, with a
// message naming the file and the field; extending checks before it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "imageio/header/image_ops.h"
#include "imageio/slots/qio_image.h"
#include "imageio_test.h"

namespace {

struct HeaderCheck : ImageioFixture {
    // A 16 x 8 image of 4-byte reals (version-2 header, 2 + 14 blocks; with
    // one header block a version-1 header).
    void write_image(const std::string &file, int header_blocks = 2) {
        vorlan_header h;
        vorlan_null(h);
        h.vrl.nhb = header_blocks;
        h.file = file;
        h.vrl.ndim = 2;
        h.vrl.dim = {16, 8, 1, 1, 1, 1, 1};
        std::vector<float> data(128);
        std::iota(data.begin(), data.end(), 1.0f);
        bool error = false;
        qdf_write_image(h, data.data(), error);
        ASSERT_FALSE(error);
    }
    // Rewrites the header of the file with a changed record (no check on writing).
    void edit_header(const std::string &file, const std::function<void(vorlan_header &)> &edit) {
        vorlan_header h;
        vorlan_null(h);
        h.file = file;
        h.read_only = false;
        bool error = false;
        qdf_read_header(h, error);
        ASSERT_FALSE(error);
        edit(h);
        qdf_update_header(h, error);
        ASSERT_FALSE(error);
        qdf_close_image(h, error);
    }
    // Overwrites bytes of the file.
    template <class T> void poke(const std::string &file, std::streamoff at, T value) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.write(reinterpret_cast<const char *>(&value), sizeof value);
    }
    static std::string joined() {
        std::string all;
        for (const auto &m : messages) all += m + "\n";
        return all;
    }
    static std::string bytes(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Opens the file for reading and for writing; both must refuse it with
    // the message and leave no slot in use and the file unchanged.
    void expect_refused(const std::string &file, const std::string &message) {
        const std::string before = bytes(file);
        for (bool read_only : {true, false}) {
            messages.clear();
            vorlan_header h;
            vorlan_null(h);
            h.file = file;
            h.read_only = read_only;
            bool error = false;
            qdf_read_header(h, error);
            EXPECT_TRUE(error) << message;
            EXPECT_TRUE(said(message)) << message << "\n" << joined();
            if (!error) qdf_close_image(h, error);
            for (int s = 1; s <= qio_max_image_slots; ++s) EXPECT_EQ(qdf_stis(s), 0);
        }
        EXPECT_EQ(bytes(file), before);
    }
};

TEST_F(HeaderCheck, HostileFieldsAreRefusedWithTheFileAndTheField) {
    const std::string f = path("img.qdf");
    const std::string named = f + ": ";
    struct edit_case {
        std::function<void(HeaderCheck &, const std::string &)> edit;
        std::string message;
    };
    const std::vector<edit_case> cases = {
        // the data-format code (word 4): a character length, a VAX code in a
        // native file, no type digit
        {[](HeaderCheck &t, const std::string &file) { t.poke<std::int32_t>(file, 12, 65536); },
         "invalid data format code 65536"},
        {[](HeaderCheck &t, const std::string &file) { t.poke<std::int32_t>(file, 12, -1); },
         "invalid data format code -1"},
        {[](HeaderCheck &t, const std::string &file) { t.poke<std::int32_t>(file, 12, 5); },
         "invalid data format code 5"},
        {[](HeaderCheck &t, const std::string &file) { t.poke<std::int32_t>(file, 12, -10); },
         "invalid data format code -10"},
        // sizes: negative, zero in a used dimension, larger than the data,
        // and a product that overflows
        {[](HeaderCheck &t, const std::string &file) {
             t.edit_header(file, [](vorlan_header &h) { h.vrl.dim[0] = -4294967292LL; });
         },
         "invalid size -4294967292 of dimension 1"},
        {[](HeaderCheck &t, const std::string &file) {
             t.edit_header(file, [](vorlan_header &h) { h.vrl.dim[1] = 0; });
         },
         "invalid size 0 of dimension 2"},
        {[](HeaderCheck &t, const std::string &file) {
             t.edit_header(file, [](vorlan_header &h) { h.vrl.dim[1] = 200; });
         },
         "invalid number of data blocks 14 for 3200 elements (25 blocks needed)"},
        {[](HeaderCheck &, const std::string &file) { std::filesystem::resize_file(file, 1024); },
         "incomplete data: 128 elements need 512 bytes, the file holds 0"},
        {[](HeaderCheck &t, const std::string &file) {
             t.edit_header(file, [](vorlan_header &h) {
                 h.vrl.dim[0] = 4294967296LL;
                 h.vrl.dim[1] = 4294967296LL;
             });
         },
         "the size of dimension 2 makes the element count overflow"},
        // the data-block count (words 5-6): too few for the data, far more
        // than the file holds
        {[](HeaderCheck &t, const std::string &file) { t.poke<std::int64_t>(file, 16, 0); },
         "invalid number of data blocks 0 for 128 elements (1 blocks needed)"},
        {[](HeaderCheck &t, const std::string &file) { t.poke<std::int64_t>(file, 16, 1000000); },
         "invalid number of data blocks 1000000 (the file holds 14)"},
        {[](HeaderCheck &t, const std::string &file) {
             t.poke<std::int64_t>(file, 16, 0x7ffffffffffffff0LL);
         },
         "Damaged header: 9223372036854775792 data blocks"},
    };
    for (const auto &c : cases) {
        write_image(f);
        c.edit(*this, f);
        expect_refused(f, c.message);
        if (c.message.rfind("Damaged", 0) != 0) {
            EXPECT_TRUE(said(named + c.message)) << c.message;
        }
    }
}

TEST_F(HeaderCheck, VersionOneHeaderWithMoreThanFourAxesIsRefused) {
    bool error = false;
    qdf_stbl(1, error);
    const std::string f = path("v1.qdf");
    write_image(f, 1);
    qdf_stbl(2, error);
    // the general section holds the axis count, then the sizes (2, 16, 8, ...)
    const std::string b = bytes(f);
    const std::int32_t axes[3] = {2, 16, 8};
    const auto at = b.find(std::string(reinterpret_cast<const char *>(axes), sizeof axes));
    ASSERT_NE(at, std::string::npos);
    poke<std::int32_t>(f, static_cast<std::streamoff>(at), 5);
    expect_refused(f, "Damaged header: 5 axes");
}

TEST_F(HeaderCheck, RefusedExtendLeavesTheFileAsItWas) {
    const std::string f = path("ext.qdf");
    write_image(f);
    poke<std::int32_t>(f, 12, 65536);
    const std::string before = bytes(f);
    vorlan_header h;
    vorlan_null(h);
    h.file = f;
    bool error = false;
    qdf_extend_image(h, 40, error);
    EXPECT_TRUE(error);
    EXPECT_TRUE(said("invalid data format code 65536"));
    EXPECT_EQ(bytes(f), before);
    for (int s = 1; s <= qio_max_image_slots; ++s) EXPECT_EQ(qdf_stis(s), 0);
}

} // namespace
