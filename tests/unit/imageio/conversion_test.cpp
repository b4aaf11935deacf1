#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imageio/header/conversion.h"
#include "imageio/header/spectral.h"
#include "imageio_test.h"

namespace {

void copy8(const void *in, void *out, std::int32_t n) {
    if (n > 0) std::memmove(out, in, 8 * static_cast<std::size_t>(n));
}
void copy4(const void *in, void *out, std::int32_t n) {
    if (n > 0) std::memmove(out, in, 4 * static_cast<std::size_t>(n));
}

// Record -> version-2 image -> blocks -> image -> record.
vorlan_header through_v2(vorlan_header &h, bool &error, std::int32_t *nhb = nullptr) {
    qio_hd64 m;
    qio_vorlan_v2_to_hd64(h, m, error);
    if (nhb) *nhb = m.nhb;
    std::vector<std::int32_t> buf(128 * static_cast<std::size_t>(m.nhb));
    qio_hd64_to_buffer(static_cast<std::int64_t>(buf.size()), m, buf.data(), copy8, copy4, copy4, copy8, error);
    qio_hd64 back;
    qio_buffer_to_hd64(static_cast<std::int64_t>(buf.size()), buf.data(), back, copy8, copy4, copy4, copy8, error);
    vorlan_header r;
    vorlan_null(r);
    qio_hd64_to_vorlan_v2(back, r, error);
    return r;
}

TEST(HeaderConversion, ImageThroughVersion2) {
    vorlan_header h;
    vorlan_null(h);
    h.type = "VORLAN_IMAGE";
    h.unit = "K";
    h.code = {"ra", "Dec", "velocity", "", "", "", ""};
    h.system = "equatorial";
    h.source = "Orion";
    h.line = "CO";
    auto &v = h.vrl;
    v.ndim = 3;
    v.dim = {10, 20, 30, 0, 0, 0, 0};
    v.extr_words = 6;
    v.min = -1;
    v.max = 4;
    v.minloc = {2, 3, 4, 0, 0, 0, 0};
    v.maxloc = {10, 20, 30, 0, 0, 0, 0};
    v.convert[2] = {15.0, 5.0, -0.1};
    v.f_axis = 3;
    v.vtype = 2;
    v.reso_words = 3;
    v.major = 2.0f;
    v.ndb = 5000000000;
    bool error = false;
    vorlan_header r = through_v2(h, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(h.code[0], "RA"); // codes and system upper-cased in the record itself
    EXPECT_EQ(h.system, "EQUATORIAL");
    EXPECT_EQ(r.code[2], "VELOCITY");
    EXPECT_EQ(r.source, "Orion");
    EXPECT_EQ(r.unit, "K");
    EXPECT_EQ(r.vrl.dim[2], 30);
    EXPECT_EQ(r.vrl.dim[3], 1);
    EXPECT_EQ(r.vrl.ndb, 5000000000);
    EXPECT_EQ(r.vrl.minloc[2], 4);
    EXPECT_EQ(r.vrl.maxloc[1], 20);
    EXPECT_EQ(r.vrl.convert[2][2], -0.1);
    EXPECT_EQ(r.vrl.vtype, 2);
    EXPECT_EQ(r.vrl.reso_words, 3);
    EXPECT_EQ(r.vrl.nois_words, 0);
    EXPECT_EQ(r.vrl.uvda_words, 0);
    EXPECT_EQ(r.vrl.version_qdf, 20);
}

TEST(HeaderConversion, ReadingVersion2Images) {
    qio_hd64 m;
    m.title = qio_to_text12("VORLAN_IMAGE");
    m.ndim = 3;
    m.dim = {5, 6, 7, 9, 9, 9, 9};
    m.desc_words = 0;
    vorlan_header h;
    vorlan_null(h);
    bool error = false;
    qio_hd64_to_vorlan_v2(m, h, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.vrl.dim[3], 1);
    EXPECT_EQ(h.vrl.dim[6], 1);
    EXPECT_EQ(h.vrl.desc_words, 0);
    EXPECT_EQ(h.unit, "");
    m.ndim = 8;
    EXPECT_EQ(captured([&] { qio_hd64_to_vorlan_v2(m, h, error); }),
              "E-QDF_HD64_TO_VORLAN_V2,  Too many dimensions for current VORLAN format\n");
    EXPECT_TRUE(error);
    // a UV section on an image title
    m.ndim = 2;
    m.uvda_words = 36;
    error = false;
    const std::string out = captured([&] { qio_hd64_to_vorlan_v2(m, h, error); });
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("E-QDF_HD64_TO_VORLAN_V2,  UV Data Section for non UV dataset"), std::string::npos);
}

vorlan_header uv_table(int nchan, int trailing) {
    vorlan_header h;
    vorlan_null(h, "UVT");
    auto &v = h.vrl;
    v.nchan = nchan;
    v.dim = {7 + 3 * nchan + trailing, 100, 0, 0, 0, 0, 0};
    v.nvisi = 100;
    v.f_axis = 1;
    v.freqres = 0.5;
    v.restfre = 100000.0;
    v.convert[0] = {1.0, 100000.0, 0.5};
    v.version_uv = code_version_uvt_current;
    for (int k = 1; k <= trailing; ++k) {
        v.column_pointer[11 + k - 1] = 7 + 3 * nchan + k;
        v.column_size[11 + k - 1] = 1;
    }
    return h;
}

TEST(HeaderConversion, UvSetUp) {
    vorlan_header h = uv_table(3, 1);
    bool error = false;
    qdf_setuv(h, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.vrl.fcol, 8);
    EXPECT_EQ(h.vrl.lcol, 16);
    EXPECT_EQ(h.vrl.nlead, 7);
    EXPECT_EQ(h.vrl.ntrail, 1);
    vorlan_header g = uv_table(3, 0);
    qdf_setuv(g, error);
    EXPECT_EQ(g.vrl.lcol, 16); // dim(1)
    EXPECT_EQ(g.vrl.ntrail, 0);
    // a size without a pointer
    g.vrl.column_size[20] = 1;
    EXPECT_EQ(captured([&] { qdf_setuv(g, error); }), "E-QIO_SETUV,  Inconsistent size 21 0 1\n");
    EXPECT_TRUE(error);
}

TEST(HeaderConversion, FrequencyLists) {
    vorlan_header h = uv_table(3, 0);
    auto &v = h.vrl;
    v.nfreq = 3;
    v.freqs = {100.0, 100.5, 101.0};
    v.stokes = {1, 1, 1};
    bool error = false;
    EXPECT_EQ(captured([&] { qio_setuv_freq(v, error); }),
              "I-QIO_SETUV_FREQ,  Frequency axis was linearized\n");
    EXPECT_EQ(v.inc(0), 0.5);
    EXPECT_EQ(v.val(0), 100.0);
    EXPECT_EQ(v.ref(0), 1.0);
    EXPECT_EQ(v.nfreq, 0);
    EXPECT_TRUE(v.freqs.empty());
    v.nfreq = 3;
    v.freqs = {100.0, 101.0, 103.0};
    v.stokes = {1, 1, 1};
    EXPECT_EQ(captured([&] { qio_setuv_freq(v, error); }),
              "I-QIO_SETUV_FREQ,  Keeping non-contiguous Frequency axis\n"
              "I-QIO_SETUV_FREQ,     Steps:  Min 1,  Max 2\n");
    EXPECT_EQ(v.nfreq, 3);
    EXPECT_NEAR(v.restfre, 101.3333333333, 1e-9);
    EXPECT_EQ(v.ref(0), 2.0);
    EXPECT_FALSE(error);
    // a damaged count: refused, and the header blocks are not computed from it
    vorlan_header d = uv_table(3, 0);
    d.vrl.nfreq = -1405085791;
    const int nhb = d.vrl.nhb;
    EXPECT_EQ(captured([&] { qdf_setuv(d, error); }), "E-QIO_SETUV_FREQ,  Invalid channel frequency list\n");
    EXPECT_TRUE(error);
    EXPECT_EQ(d.vrl.nhb, nhb);
}

TEST(HeaderConversion, HeaderBlocksOfUvTablesAndTelescopes) {
    // telescopes without UV section
    for (auto [n, nhb] : std::array<std::array<int, 2>, 3>{{{2, 2}, {9, 3}, {7, 3}}}) {
        vorlan_header h;
        vorlan_null(h);
        h.vrl.reso_words = h.vrl.nois_words = h.vrl.astr_words = 3;
        h.vrl.tele_words = 1;
        h.vrl.nteles = n;
        h.vrl.teles.resize(static_cast<std::size_t>(n));
        qio_hd64 m;
        bool error = false;
        qio_vorlan_v2_to_hd64(h, m, error);
        EXPECT_EQ(m.nhb, nhb) << n;
        std::vector<std::int32_t> buf(128 * static_cast<std::size_t>(m.nhb));
        qio_hd64_to_buffer(static_cast<std::int64_t>(buf.size()), m, buf.data(), copy8, copy4, copy4, copy8, error);
        EXPECT_FALSE(error) << n;
    }
    // channel lists
    for (auto [n, nhb] : std::array<std::array<int, 2>, 2>{{{400, 12}, {700, 0}}}) {
        vorlan_header h = uv_table(n, 0);
        h.vrl.nfreq = n;
        h.vrl.freqs.resize(static_cast<std::size_t>(n));
        h.vrl.stokes.assign(static_cast<std::size_t>(n), 1);
        for (int i = 0; i < n; ++i) h.vrl.freqs[i] = 100000.0 + i * i; // irregular
        qio_hd64 m;
        bool error = false;
        const std::string out = captured([&] { qio_vorlan_v2_to_hd64(h, m, error); });
        if (nhb) {
            EXPECT_FALSE(error);
            EXPECT_EQ(m.nhb, nhb);
            EXPECT_EQ(m.uvda_words, 18 + 7 + 3 * n);
        } else {
            EXPECT_TRUE(error);
            EXPECT_NE(out.find("E-QDF_VORLAN_V2_TO_HD64,  UV Table header is too long"), std::string::npos);
        }
    }
    vorlan_header uv = uv_table(3, 0);
    uv.vrl.uvda_words = 0;
    qio_hd64 m;
    bool error = false;
    EXPECT_EQ(captured([&] { qio_vorlan_v2_to_hd64(uv, m, error); }),
              "E-QDF_VORLAN_V2_TO_HD64,  No UV Data Section for UV dataset\n");
    EXPECT_TRUE(error);
}

TEST(HeaderConversion, UvTableThroughVersion2) {
    vorlan_header h = uv_table(3, 2);
    h.vrl.atoms = {1, 2, 3, 0};
    h.vrl.natom = 3;
    h.vrl.proj_words = 0;
    h.vrl.ra = 1.0;
    h.vrl.dec = 0.5;
    bool error = false;
    vorlan_header r;
    const std::string out = captured([&] { r = through_v2(h, error); });
    EXPECT_FALSE(error);
    EXPECT_NE(out.find("W-QDF_HD64_TO_VORLAN_V2,  No projection information, Assumed Azimuthal around RA and DEC"),
              std::string::npos);
    EXPECT_EQ(r.vrl.ptyp, 3);
    EXPECT_EQ(r.vrl.a0, 1.0);
    EXPECT_EQ(r.type, "VORLAN_UVFIL");
    EXPECT_EQ(r.vrl.type_qdf, 10);
    EXPECT_EQ(r.vrl.column_pointer[12], 18);
    EXPECT_EQ(r.vrl.lcol, 16);
    EXPECT_EQ(r.vrl.ntrail, 2);
    EXPECT_EQ(r.vrl.natom, 3);
    EXPECT_EQ(r.vrl.uvda_words, 18 + 2 * 9);
    EXPECT_EQ(r.vrl.atoms[2], 3);
}

TEST(HeaderConversion, Version1Images) {
    vorlan_header h;
    vorlan_null(h);
    h.unit = "Jy";
    h.code = {"RA", "DEC", "FREQUENCY", "", "", "", ""};
    h.system = "EQUATORIAL";
    h.source = "M82";
    auto &v = h.vrl;
    v.ndim = 3;
    v.dim = {64, 64, 128, 1, 1, 1, 1};
    v.ndb = 4096;
    v.extr_words = 6;
    v.minloc = {1, 2, 3, 0, 0, 0, 0};
    v.maxloc = {4, 5, 6, 0, 0, 0, 0};
    v.convert[1] = {32.0, 0.5, 1e-5};
    v.restfre = 115271.2;
    qio_hd32 m;
    qio_vorlan_v2_to_hd32(h, m);
    std::array<std::int32_t, 128> block{};
    bool error = false;
    const std::string wout = captured([&] { qio_write32header(m, block.data(), error); });
    EXPECT_EQ(wout, ""); // no section too long, no Doppler line for an image
    std::memcpy(block.data(), m.title.data(), 12);
    block[3] = m.form;
    block[4] = m.ndb;
    qio_hd32 back;
    captured([&] { qio_read32header(back, block.data(), error); });
    vorlan_header r;
    vorlan_null(r);
    const std::string out = captured([&] { qio_hd32_to_vorlan_v2(back, r); });
    EXPECT_EQ(out, "W-QDF,  UNKNOWN Velocity type defaulted to LSR\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(r.vrl.version_qdf, 10);
    EXPECT_EQ(r.vrl.ndb, 4096);
    EXPECT_EQ(r.vrl.dim[2], 128);
    EXPECT_EQ(r.vrl.dim[4], 1);
    EXPECT_EQ(r.vrl.maxloc[2], 6);
    EXPECT_EQ(r.vrl.extr_words, 6);
    EXPECT_EQ(r.vrl.convert[1][2], 1e-5);
    EXPECT_EQ(r.code[2], "FREQUENCY");
    EXPECT_EQ(r.code[3], "");
    EXPECT_EQ(r.system, "EQUATORIAL");
    EXPECT_EQ(r.source, "M82");
    EXPECT_EQ(r.vrl.restfre, 115271.2);
    EXPECT_EQ(r.vrl.vtype, 1);
    EXPECT_EQ(r.vrl.uvda_words, 0);
}

TEST(HeaderConversion, Version1UvTables) {
    for (const char *title : {"VORLAN_UVFIL", "VORLAN_UVSOR"}) {
        for (bool transposed : {false, true}) {
            qio_hd32 m;
            m.title = qio_to_text12(title);
            auto &g = m.sec[sec32_general];
            hd32_put<std::int32_t>(g, hd32::ndim, 2);
            hd32_put<std::int32_t>(g, hd32::dim + (transposed ? 1 : 0), 39);
            hd32_put<std::int32_t>(g, hd32::dim + (transposed ? 0 : 1), 500);
            m.sec[sec32_projection].len = 0;
            auto &d = m.sec[sec32_description];
            const qio_text12 c1 = qio_to_text12(transposed ? "RANDOM" : "UV-DATA");
            std::memcpy(d.w.data() + hd32::code, c1.data(), 12);
            vorlan_header r;
            vorlan_null(r);
            captured([&] { qio_hd32_to_vorlan_v2(m, r); });
            const auto &v = r.vrl;
            EXPECT_EQ(r.type, "VORLAN_UVFIL");
            EXPECT_EQ(v.type_qdf, transposed ? -10 : 10);
            EXPECT_EQ(v.nchan, 10);
            EXPECT_EQ(v.nvisi, 500);
            EXPECT_EQ(v.ntrail, 2);
            EXPECT_EQ(v.lcol, 37);
            EXPECT_EQ(v.column_pointer[7], 3);  // SCAN in column 3
            EXPECT_EQ(v.column_pointer[2], 0);  // no W
            EXPECT_EQ(v.column_pointer[11], 38);
            EXPECT_EQ(v.column_pointer[12], 39);
            EXPECT_EQ(v.uvda_words, 2 * 2 + 2 * 7 + 18);
            EXPECT_EQ(v.version_uv, code_version_uvt_current);
            EXPECT_EQ(v.ptyp, 3);
        }
    }
    qio_hd32 m;
    m.title = qio_to_text12("VORLAN_THING");
    vorlan_header r;
    const std::string out = captured([&] { qio_hd32_to_vorlan_v2(m, r); });
    EXPECT_NE(out.find("QIO_RIH Unsupported image type VORLAN_THING"), std::string::npos);
    EXPECT_EQ(r.vrl.type_qdf, 0);
}

TEST(HeaderCopy, CopyAndShift) {
    vorlan_header in;
    in.status = 0;
    vorlan_header out;
    out.unit = "KEEP";
    bool error = false;
    EXPECT_EQ(captured([&] { qdf_copy_header(in, out, error); }),
              "E-QDF_COPY_HEADER,  Input Header not initialized by VORLAN_NULL\n");
    EXPECT_TRUE(error);
    EXPECT_EQ(out.unit, "KEEP");

    // image into a UV-kind record: no UV field travels, the kind stays
    vorlan_header img;
    vorlan_null(img);
    img.unit = "K";
    img.vrl.ndim = 2;
    img.vrl.dim = {3, 4, 1, 1, 1, 1, 1};
    img.vrl.tele_words = 12;
    img.vrl.nteles = 1;
    img.vrl.teles = {{1, 2, 3, 4, "ALTA"}};
    vorlan_header uv = uv_table(3, 1);
    uv.file = "uv.qdf";
    error = false;
    qdf_copy_header(img, uv, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(uv.vrl.type_qdf, 10);
    EXPECT_EQ(uv.vrl.nchan, 3);
    EXPECT_EQ(uv.vrl.column_pointer[11], 17);
    EXPECT_EQ(uv.unit, "K");
    EXPECT_EQ(uv.file, "uv.qdf");
    EXPECT_EQ(uv.type, "VORLAN_UVFIL");
    EXPECT_EQ(uv.vrl.teles[0].name, "ALTA");
    EXPECT_FALSE(uv.read_only);

    // the copy owns its arrays
    vorlan_header a = uv_table(3, 0), b;
    vorlan_null(b, "UVT");
    a.vrl.nfreq = 3;
    a.vrl.freqs = {1.0, 3.0, 7.0};
    a.vrl.stokes = {1, 1, 1};
    const std::string msgs = captured([&] { qdf_copy_header(a, b, error); });
    EXPECT_NE(msgs.find("W-QDF_COPY_HEADER,  Copying 3 Frequency & Stokes"), std::string::npos);
    a.vrl.freqs[0] = 99.0;
    ASSERT_EQ(b.vrl.freqs.size(), 3u);
    EXPECT_EQ(b.vrl.freqs[0], 1.0);

    // shifting the trailing columns
    vorlan_header src = uv_table(10, 2), dst;
    captured([&] { qdf_setuv(src, error); });
    dst = src;
    qdf_uv_shift_columns(src, dst);
    EXPECT_EQ(dst.vrl.column_pointer, src.vrl.column_pointer);
    dst.vrl.nchan = 20;
    qdf_uv_shift_columns(src, dst);
    EXPECT_EQ(dst.vrl.column_pointer[11], 38 + 30);
    EXPECT_EQ(dst.vrl.column_pointer[12], 39 + 30);
    EXPECT_EQ(dst.vrl.column_pointer[6], 7);
    vorlan_header small = src;
    small.vrl.nchan = 5;
    small.vrl.nstokes = 0; // counts as one
    qdf_uv_shift_columns(src, small);
    EXPECT_EQ(small.vrl.column_pointer[11], 38 - 15);
}

} // namespace
