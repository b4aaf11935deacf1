#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imageio/format/header_v2.h"
#include "imageio/format/numfmt.h"
#include "imageio_test.h"

namespace {

qio_text12 text12(const char *s) {
    qio_text12 t;
    t.fill(' ');
    std::memcpy(t.data(), s, std::min<std::size_t>(std::strlen(s), 12));
    return t;
}

// Native converters (plain copies) and the two directions of big-endian files.
struct conv4 {
    qio_converter r8, r4, i4, i8;
};
void copy8(const void *in, void *out, std::int32_t n) {
    if (n > 0) std::memmove(out, in, 8 * static_cast<std::size_t>(n));
}
void copy4(const void *in, void *out, std::int32_t n) {
    if (n > 0) std::memmove(out, in, 4 * static_cast<std::size_t>(n));
}
const conv4 host{copy8, copy4, copy4, copy8};
const conv4 to_be{ier8ei, ier4ei, iei4ei, iei8ei};
const conv4 from_be{eir8ie, eir4ie, eii4ie, eii8ie};

std::vector<std::int32_t> encode(qio_hd64 &h, std::int64_t nwords, const conv4 &c, bool &error) {
    std::vector<std::int32_t> buf(static_cast<std::size_t>(nwords), -1);
    qio_hd64_to_buffer(nwords, h, buf.data(), c.r8, c.r4, c.i4, c.i8, error);
    return buf;
}

std::int32_t w(const std::vector<std::int32_t> &b, int word) { return b[word - 1]; }

qio_hd64 all_absent() {
    qio_hd64 h;
    h.title = text12("VORLAN<IMAGE");
    h.blan_words = h.extr_words = h.conv_words = h.desc_words = h.posi_words = 0;
    h.proj_words = h.spec_words = h.reso_words = h.nois_words = h.astr_words = 0;
    h.uvda_words = h.tele_words = 0;
    return h;
}

// A UV table with every section, a channel list and two telescopes.
qio_hd64 full_uv() {
    qio_hd64 h;
    h.title = text12("VORLAN>UVFIL");
    h.form = -11;
    h.ndb = 123456789012;
    h.nhb = 3;
    h.type_qdf = 10;
    h.ndim = 2;
    h.dim = {25, 1000, 1, 1, 1, 1, 1};
    h.blank = {-1000.0f, 0.5f};
    h.extr_words = 6;
    h.min = -3.5f;
    h.max = 7.25f;
    h.minloc = {3, 7, 0, 0, 0, 0, 0};
    h.maxloc = {25, 1000, 0, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) h.convert[k] = {1.0 + k, 100.5 * k, -0.25 * k};
    h.unit = text12("Jy");
    h.code[0] = text12("UV-DATA");
    h.code[1] = text12("RANDOM");
    h.source = text12("ORION");
    h.system = text12("EQUATORIAL");
    h.ra = 1.5;
    h.dec = -0.5;
    h.lii = 3.0;
    h.bii = 0.1;
    h.epoc = 2000.0f;
    h.a0 = 1.5;
    h.d0 = -0.5;
    h.angle = 0.2;
    h.ptyp = 3;
    h.x_axis = 1;
    h.y_axis = 2;
    h.freqres = 0.5;
    h.imagfre = 90000.0;
    h.restfre = 100000.0;
    h.velres = -1.5f;
    h.veloff = 8.0f;
    h.doppler = 1e-5f;
    h.f_axis = 1;
    h.line = text12("CO(1-0)");
    h.vtype = 2;
    h.reso_words = 3;
    h.major = 1e-5f;
    h.minor = 5e-6f;
    h.pa = 30.0f;
    h.nois_words = 2;
    h.noise = 0.01f;
    h.rms = 0.02f;
    h.astr_words = 3;
    h.mura = 1.0f;
    h.mudec = 2.0f;
    h.parallax = 3.0f;
    h.uvda_words = 1;
    h.version_uv = 22;
    h.nchan = 3;
    h.nvisi = 1000;
    h.nstokes = 1;
    h.natom = 3;
    h.basemin = 10.0f;
    h.basemax = 500.0f;
    h.fcol = 8;
    h.lcol = 16;
    h.nlead = 7;
    h.ntrail = 2;
    for (int c = 1; c <= 7; ++c) {
        h.column_pointer[c - 1] = c;
        h.column_size[c - 1] = 1;
    }
    h.column_pointer[11] = 17; // X_POINT_OFF
    h.column_size[11] = 1;
    h.column_pointer[12] = 18; // Y_POINT_OFF
    h.column_size[12] = 1;
    h.order = 0;
    h.nfreq = 3;
    h.atoms = {1, 2, 3, 0};
    h.freqs = {100000.0, 100000.5, 100001.5};
    h.stokes = {1, 1, 1};
    h.tele_words = 1;
    h.nteles = 2;
    h.tele_marker = 1000;
    h.teles = {{0.1, 0.2, 2550.0f, 15.0f, "BASSA"}, {-0.3, 0.4, 100.0f, 30.0f, "CIMA"}};
    return h;
}

TEST(HeaderV2, LayoutWithEveryOptionalSectionAbsent) {
    qio_hd64 h = all_absent();
    h.ndim = 2;
    h.dim = {10, 20, 0, 0, 0, 0, 0};
    bool error = false;
    auto b = encode(h, 256, host, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::memcmp(b.data(), "VORLAN<IMAGE", 12), 0);
    EXPECT_EQ(w(b, 4), -11);
    EXPECT_EQ(w(b, 7), 2);
    EXPECT_EQ(w(b, 9), 20);
    EXPECT_EQ(w(b, 11), 17);
    // general 17-34: length, next, 7, ndim, dims
    EXPECT_EQ(w(b, 17), 16);
    EXPECT_EQ(w(b, 18), 35);
    EXPECT_EQ(w(b, 19), 7);
    EXPECT_EQ(w(b, 20), 2);
    EXPECT_EQ(w(b, 21), 10);
    EXPECT_EQ(w(b, 23), 20);
    EXPECT_EQ(w(b, 25), 0);
    // each absent section takes two words
    const int chain[][3] = {{35, 0, 37}, {37, 0, 39}, {39, 0, 41}, {41, 0, 43},
                            {129, 0, 131}, {131, 0, 133}, {133, 0, 135}, {135, 0, 137},
                            {137, 0, 139}, {139, 0, 141}, {141, 0, 143}, {143, 0, 145}};
    for (const auto &c : chain) {
        EXPECT_EQ(w(b, c[0]), c[1]) << c[0];
        EXPECT_EQ(w(b, c[0] + 1), c[2]) << c[0];
    }
    EXPECT_EQ(w(b, 43), 0); // nothing between the description and block 2
    EXPECT_EQ(qio_hd64_length(h), 144);
}

TEST(HeaderV2, LayoutOfAnImageWithEverySection) {
    qio_hd64 h;
    h.title = text12("VORLAN<IMAGE");
    h.ndim = 3;
    h.dim = {4, 5, 6, 0, 0, 0, 0};
    h.blan_words = 7; // any non-zero count stands for "present"
    h.extr_words = 1;
    h.reso_words = h.nois_words = h.astr_words = 1;
    h.code[2] = text12("VELOCITY");
    bool error = false;
    auto b = encode(h, 256, host, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(h.blan_words, 2);
    EXPECT_EQ(w(b, 35), 2);
    EXPECT_EQ(h.extr_words, 6);
    EXPECT_EQ(w(b, 91), 24);  // description 91-116
    EXPECT_EQ(w(b, 92), 117);
    EXPECT_EQ(std::memcmp(&b[93 - 1 + 3 + 6], "VELOCITY    ", 12), 0); // code(3)
    EXPECT_EQ(w(b, 129), 15); // position 129-145
    EXPECT_EQ(w(b, 130), 146);
    EXPECT_EQ(w(b, 146), 9); // projection
    EXPECT_EQ(h.next[sec64_projection], 157);
}

TEST(HeaderV2, UvSectionLength) {
    qio_hd64 h = all_absent();
    h.uvda_words = 1;
    h.nlead = 7;
    h.ntrail = 2;
    bool error = false;
    encode(h, 512, host, error);
    EXPECT_EQ(h.uvda_words, 36);
    h.nfreq = 3;
    h.freqs = {1, 2, 3};
    h.stokes = {1, 1, 1};
    encode(h, 512, host, error);
    EXPECT_EQ(h.uvda_words, 46);
    h.nfreq = 0;
    h.order = -100;
    h.nstokes = 4;
    encode(h, 512, host, error);
    EXPECT_EQ(h.uvda_words, 40);
    EXPECT_FALSE(error);
}

TEST(HeaderV2, BigEndianRoundTripIsWordExact) {
    qio_hd64 h = full_uv();
    bool error = false;
    auto first = encode(h, 384, to_be, error);
    ASSERT_FALSE(error);
    // a few words in big-endian order
    EXPECT_EQ(w(first, 4), static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(-11))));
    EXPECT_EQ(w(first, 17), static_cast<std::int32_t>(__builtin_bswap32(16)));
    qio_hd64 d;
    qio_buffer_to_hd64(384, first.data(), d, from_be.r8, from_be.r4, from_be.i4, from_be.i8, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(d.ndb, 123456789012);
    EXPECT_EQ(d.dim[1], 1000);
    EXPECT_EQ(d.dim[2], 1);
    EXPECT_EQ(d.minloc[0], 3);
    EXPECT_EQ(d.minloc[1], 7);
    EXPECT_EQ(d.maxloc[1], 1000);
    EXPECT_EQ(d.convert[6][1], 603.0);
    EXPECT_EQ(d.line, text12("CO(1-0)"));
    EXPECT_EQ(d.vtype, 2);
    EXPECT_EQ(d.column_pointer[11], 17);
    EXPECT_EQ(d.column_pointer[12], 18);
    EXPECT_EQ(d.column_pointer[6], 7);
    EXPECT_EQ(d.freqs[2], 100001.5);
    EXPECT_EQ(d.teles[1].name, "CIMA");
    EXPECT_EQ(d.teles[0].alt, 2550.0f);
    auto second = encode(d, 384, to_be, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(first, second);
    // and the same through the host's format
    auto third = encode(h, 384, host, error);
    qio_hd64 e;
    qio_buffer_to_hd64(384, third.data(), e, host.r8, host.r4, host.i4, host.i8, error);
    EXPECT_EQ(encode(e, 384, host, error), third);
    EXPECT_FALSE(error);
}

TEST(HeaderV2, DecoderDefaultsAndOlderSections) {
    qio_hd64 h = all_absent();
    h.spec_words = 1;
    h.vtype = 3;
    bool error = false;
    auto b = encode(h, 256, host, error);
    // an older file: spectroscopy of 13 words, no velocity type
    b[133 - 1] = 13;
    qio_hd64 d;
    qio_buffer_to_hd64(256, b.data(), d, host.r8, host.r4, host.i4, host.i8, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(d.spec_words, 13);
    EXPECT_EQ(d.vtype, 0);
    EXPECT_EQ(d.extr_words, 0);
    EXPECT_EQ(d.blank[0], 1.23456e38f);
    EXPECT_EQ(d.doppler, 0.0f); // read from the section
    EXPECT_EQ(d.nlead, 7);
    EXPECT_EQ(d.tele_marker, 1000);
    EXPECT_EQ(d.convert[0][0], 0.0); // conversion absent: decoder's zero
}

TEST(HeaderV2, ShortTelescopeSections) {
    qio_hd64 h = all_absent();
    h.tele_words = 1;
    h.nteles = 1;
    h.teles = {{0.5, 0.25, 10.0f, 12.0f, "ALMA"}};
    bool error = false;
    auto b = encode(h, 256, host, error);
    const int p = 143;
    ASSERT_EQ(w(b, p), 12);
    for (int len : {9, 12}) {
        b[p - 1] = len;
        qio_hd64 d;
        qio_buffer_to_hd64(256, b.data(), d, host.r8, host.r4, host.i4, host.i8, error);
        EXPECT_FALSE(error);
        ASSERT_EQ(d.teles.size(), 1u);
        EXPECT_EQ(d.teles[0].lon, 0.5);
        EXPECT_EQ(d.teles[0].diam, 12.0f);
        EXPECT_EQ(d.teles[0].name, len == 9 ? "" : "ALMA");
    }
}

TEST(HeaderV2, ColumnPointerInsideTheDataIsReportedAndSkipped) {
    qio_hd64 h = full_uv();
    h.column_pointer[8] = 10; // DOPPLER inside the data columns 8..16
    h.column_size[8] = 1;
    bool error = false;
    std::vector<std::int32_t> b;
    const std::string out = captured([&] { b = encode(h, 384, host, error); });
    EXPECT_FALSE(error);
    // examined once for each of the 9 non-data columns whose code comes after 9 or is absent
    EXPECT_NE(out.find("Inconsistent Column Pointer #9 = 10 in data range 8 16"), std::string::npos);
    qio_hd64 d;
    qio_buffer_to_hd64(384, b.data(), d, host.r8, host.r4, host.i4, host.i8, error);
    EXPECT_EQ(d.column_pointer[8], 0);
    EXPECT_EQ(d.column_pointer[12], 18);
}

TEST(HeaderV2, UnknownColumnCodesAreReportedAndIgnored) {
    qio_hd64 h = full_uv();
    bool error = false;
    auto b = encode(h, 384, host, error);
    const int first_pair = h.next[sec64_propermotion] + 13;
    ASSERT_EQ(b[first_pair + 2 * 7 - 1], 12); // the first trailing column holds X_POINT_OFF
    b[first_pair + 2 * 7 - 1] = 29;
    qio_hd64 d;
    const std::string out = captured(
        [&] { qio_buffer_to_hd64(384, b.data(), d, host.r8, host.r4, host.i4, host.i8, error); });
    EXPECT_FALSE(error);
    EXPECT_EQ(out, "ERROR : This version of VORLAN does not support Code 29\n");
    EXPECT_EQ(d.column_pointer[11], 0);
    EXPECT_EQ(d.column_pointer[12], 18);
}

TEST(HeaderV2, SuspiciousCountsAreReportedNeverPrompted) {
    qio_hd64 h = full_uv();
    h.nlead = 6;
    h.lcol = 15;
    bool error = false;
    // the next line of a batch run waits on standard input and must stay there
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "7\n", 2), 2);
    close(fds[1]);
    const int saved_stdin = dup(0);
    dup2(fds[0], 0);
    const std::string out = captured([&] { encode(h, 384, host, error); });
    char left[4] = {};
    EXPECT_EQ(read(0, left, sizeof left), 2);
    dup2(saved_stdin, 0);
    close(saved_stdin);
    close(fds[0]);
    EXPECT_EQ(std::string(left), "7\n");
    EXPECT_NE(out.find("W-QIO_HD64_TO_BUFFER,  Suspicious value of NLEAD 6 correct if needed"),
              std::string::npos);
    EXPECT_EQ(h.nlead, 6);
    EXPECT_FALSE(error);
    h.ntrail = 29;
    const std::string out2 = captured([&] { encode(h, 384, host, error); });
    EXPECT_NE(out2.find("Suspicious value of NTRAIL 29"), std::string::npos);
    EXPECT_NE(out2.find("\nCannot allocate column codes\n"), std::string::npos);
    EXPECT_TRUE(error);
}

TEST(HeaderV2, EncoderNeverWritesPastItsBlocks) {
    qio_hd64 h = all_absent();
    h.tele_words = 1;
    h.nteles = 12;
    h.teles.resize(12);
    EXPECT_EQ(qio_hd64_length(h), 144 + 10 * 12 + 2);
    EXPECT_EQ(qio_hd64_blocks(h), 3);
    std::vector<std::int32_t> b(256 + 8, 0x5A5A5A5A);
    bool error = false;
    captured([&] { qio_hd64_to_buffer(256, h, b.data(), host.r8, host.r4, host.i4, host.i8, error); });
    EXPECT_TRUE(error);
    for (int i = 256; i < 264; ++i) EXPECT_EQ(b[i], 0x5A5A5A5A);
}

TEST(HeaderV2, ColumnCountsBeyondAnyHeaderAreRefusedAtOnce) {
    // a damaged record (2^31 lead columns) neither takes minutes nor writes
    qio_hd64 h = full_uv();
    h.nlead = 2147483000;
    std::vector<std::int32_t> b(384, 0);
    bool error = false;
    const std::string out =
        captured([&] { qio_hd64_to_buffer(384, h, b.data(), host.r8, host.r4, host.i4, host.i8, error); });
    EXPECT_TRUE(error);
    EXPECT_NE(out.find("Cannot allocate column codes"), std::string::npos) << out;
}

TEST(HeaderV2, DamagedHeadersAreRefused) {
    qio_hd64 h = full_uv();
    bool error = false;
    const auto good = encode(h, 384, host, error);
    struct Damage {
        int word;
        std::int32_t value;
    } damages[] = {
        {11, 5000},      // general section beyond the header
        {20, 9},         // ndim 9
        {18, -40},       // next position before the start
        {17, 100000},    // section length beyond the header
        {130, 99999},    // pointer after the position section
    };
    for (const auto &dmg : damages) {
        auto b = good;
        b[dmg.word - 1] = dmg.value;
        qio_hd64 d;
        bool err = false;
        const std::string out = captured(
            [&] { qio_buffer_to_hd64(384, b.data(), d, host.r8, host.r4, host.i4, host.i8, err); });
        EXPECT_TRUE(err) << dmg.word;
        EXPECT_NE(out.find("E-QIO_BUFFER_TO_HD64,  Damaged header"), std::string::npos) << dmg.word;
    }
    // counts: a huge channel count, a huge telescope count
    const int uvp = h.next[sec64_propermotion];
    for (int offset : {13 + 2 * 9 + 1, 0}) {
        auto b = good;
        if (offset)
            b[uvp + offset - 1] = 0x3FFFFFFF; // nfreq
        else
            b[h.next[sec64_uv] + 2 - 1] = 0x3FFFFFFF; // nteles
        qio_hd64 d;
        bool err = false;
        captured([&] { qio_buffer_to_hd64(384, b.data(), d, host.r8, host.r4, host.i4, host.i8, err); });
        EXPECT_TRUE(err);
    }
    // a buffer too short to hold block 2
    qio_hd64 d;
    bool err = false;
    captured([&] { qio_buffer_to_hd64(128, good.data(), d, host.r8, host.r4, host.i4, host.i8, err); });
    EXPECT_TRUE(err);
}

} // namespace

namespace {

// A header built word by word, as a big-endian file holds it.
TEST(HeaderV2, BigEndianFixtureWordByWord) {
    auto be = [](std::uint32_t x) { return static_cast<std::int32_t>(__builtin_bswap32(x)); };
    auto bef = [&](float x) { return be(std::bit_cast<std::uint32_t>(x)); };
    auto put8 = [&](std::vector<std::int32_t> &b, int word, std::uint64_t x) {
        const std::uint64_t s = __builtin_bswap64(x);
        std::memcpy(&b[word - 1], &s, 8);
    };
    std::vector<std::int32_t> fx(256, 0);
    std::memcpy(fx.data(), "VORLAN>IMAGE", 12);
    fx[3] = be(static_cast<std::uint32_t>(-12)); // form
    put8(fx, 5, 77);                              // ndb
    fx[6] = be(2);                                // nhb
    fx[8] = be(20);                               // version
    fx[10] = be(17);                              // general position
    fx[16] = be(16);                              // general: length, next, 7, ndim, dims
    fx[17] = be(35);
    fx[18] = be(7);
    fx[19] = be(2);
    put8(fx, 21, 3);
    put8(fx, 23, 4);
    fx[34] = be(2); // blanking
    fx[35] = be(39);
    fx[36] = bef(-1.0f);
    fx[37] = bef(0.0f);
    fx[38] = be(6); // extrema: min, max, linear indices 5 and 12
    fx[39] = be(47);
    fx[40] = bef(-2.5f);
    fx[41] = bef(9.0f);
    put8(fx, 43, 5);
    put8(fx, 45, 12);
    const int chain[][2] = {{47, 49}, {49, 51}};          // conversion, description absent
    const int chain2[][2] = {{129, 131}, {131, 133}, {133, 135}, {135, 137}, {137, 139},
                             {139, 141}, {141, 143}, {143, 145}};
    for (const auto &c : chain) fx[c[0]] = be(static_cast<std::uint32_t>(c[1]));
    for (const auto &c : chain2) fx[c[0]] = be(static_cast<std::uint32_t>(c[1]));

    qio_hd64 d;
    bool error = false;
    qio_buffer_to_hd64(256, fx.data(), d, from_be.r8, from_be.r4, from_be.i4, from_be.i8, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(d.form, -12);
    EXPECT_EQ(d.ndb, 77);
    EXPECT_EQ(d.ndim, 2);
    EXPECT_EQ(d.dim[0], 3);
    EXPECT_EQ(d.dim[2], 1);
    EXPECT_EQ(d.blank[0], -1.0f);
    EXPECT_EQ(d.minloc[0], 2);
    EXPECT_EQ(d.minloc[1], 2);
    EXPECT_EQ(d.maxloc[0], 3);
    EXPECT_EQ(d.maxloc[1], 4);
    EXPECT_EQ(d.conv_words, 0);
    EXPECT_EQ(d.posi_words, 0);
    EXPECT_EQ(d.tele_words, 0);
    auto again = encode(d, 256, to_be, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(again, fx);
}

} // namespace
