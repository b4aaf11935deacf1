#include "system/math/random.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "system/keyword.h"
#include "system/logname.h"
#include "system/lun.h"
#include "system/math/message.h"
#include "system/message.h"
#include "system/os.h"

// The uniform generator is xoshiro128+ on four 32-bit words of state,
// scrambled from the seed words so that any seed (all zeros included) gives
// a good sequence. The seed put last is what reads back.

namespace {

constexpr std::string_view routine = "RANDOM_SEED";

struct random_record {
    uint32_t seed[qmath_random_seed_size] = {0x2545F491u, 0x9E3779B9u, 0x6A09E667u, 0xBB67AE85u};
    uint32_t state[qmath_random_seed_size]{};
    bool scrambled = false;
    bool first_draw_pending = true;
};
random_record rnd;

uint32_t splitmix32(uint32_t &x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

void scramble() {
    uint32_t mix = 0x6C8E9CF5u;
    for (int k = 0; k < qmath_random_seed_size; ++k) {
        mix ^= rnd.seed[k];
        rnd.state[k] = splitmix32(mix);
    }
    if ((rnd.state[0] | rnd.state[1] | rnd.state[2] | rnd.state[3]) == 0)
        rnd.state[0] = 1;
    rnd.scrambled = true;
}

inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t next_word() {
    if (!rnd.scrambled)
        scramble();
    uint32_t *s = rnd.state;
    const uint32_t result = s[0] + s[3];
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// One integer in free format: blanks around it, then the end, a blank, a
// comma or a slash.
bool read_integer(std::string_view text, int32_t &value) {
    size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
    bool neg = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        neg = text[k++] == '-';
    const size_t digits = k;
    int64_t v = 0;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
        v = v * 10 + (text[k] - '0');
        if (v > int64_t(INT32_MAX) + 1)
            return false;
        ++k;
    }
    if (k == digits)
        return false;
    if (k < text.size() && !(text[k] == ' ' || text[k] == '\t' || text[k] == ',' || text[k] == '/'))
        return false;
    if (neg)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    value = int32_t(v);
    return true;
}

} // namespace

void qmath_random_get_seed(uint32_t seed[qmath_random_seed_size]) {
    std::memcpy(seed, rnd.seed, sizeof rnd.seed);
}

void qmath_random_put_seed(const uint32_t seed[qmath_random_seed_size]) {
    std::memcpy(rnd.seed, seed, sizeof rnd.seed);
    scramble();
}

void qmath_random_reset_for_tests() { rnd = random_record{}; }

float zun_random() {
    if (rnd.first_draw_pending) {
        bool error = false;
        qmath_random_seed_init(error);
        rnd.first_draw_pending = false;
    }
    return float(next_word() >> 8) * (1.0f / 16777216.0f);
}

float s_random(const float &x) { return zun_random() * x; }
double d_random(const double &x) { return double(zun_random()) * x; }

float qmath_rangau_from(float u, float sigma) {
    float a, sign;
    if (u <= 0) {
        a = 1.23456e-37f;
        sign = 1;
    } else if (u >= 1) {
        a = 1.23456e-37f;
        sign = -1;
    } else if (u <= 0.5f) {
        a = u;
        sign = 1;
    } else {
        a = 1 - u;
        sign = -1;
    }
    const float t = std::sqrt(-2.0f * std::log(a));
    const float num = 2.515517f + 0.802853f * t + 0.010328f * t * t;
    const float den = 1.0f + 1.432788f * t + 0.189269f * t * t + 0.001308f * t * t * t;
    return sign * sigma * (t - num / den);
}

float rangau(float sigma) { return qmath_rangau_from(zun_random(), sigma); }
float s_noise(const float &sigma) { return rangau(sigma); }
double d_noise(const double &sigma) { return double(rangau(float(sigma))); }

void qmath_random_seed_init(bool &error) {
    std::string argument = "DATETIME";
    std::string value;
    if (zib_getlog_ch("VORLAN_RANDOM_SEED", value) == 0)
        argument = value;
    qmath_random_seed_set(argument, error);
}

void qmath_random_seed_set(std::string_view argument, bool &error) {
    static constexpr std::string_view keywords[] = {"DATETIME", "URANDOM "};
    std::string full;
    int index = 0;
    bool ambiguous = false;
    zib_ambigs_sub(routine, trim(argument.substr(0, std::min<size_t>(argument.size(), 40))), full,
                   index, std::span<const std::string_view>(keywords), ambiguous);
    if (ambiguous) {
        error = true;
        return;
    }
    if (index == 1)
        qmath_random_seed_datetime(error);
    else if (index == 2)
        qmath_random_seed_urandom(error);
    else
        qmath_random_seed_value(argument, error);
}

void qmath_random_seed_datetime(bool &) {
    int64_t t = 0;
    if (zun_time(t) != 0)
        t = 0;
    if (t == 0) {
        std::array<int, 6> v{};
        float fraction = 0;
        zib_c_idatetime(v, fraction);
        t = int64_t(v[0] - 1970) * 31536000000LL + int64_t(v[1]) * 2678400000LL +
            int64_t(v[2]) * 86400000LL + int64_t(v[3]) * 3600000LL + int64_t(v[4]) * 60000LL +
            int64_t(v[5]) * 1000LL + int64_t(fraction * 1000.0f);
    }
    const uint32_t t1 = uint32_t(uint64_t(t) & 0xFFFFFFFFu), t2 = uint32_t(uint64_t(t) >> 32);
    const uint32_t e = t1 ^ t2 ^ 1099279u;
    uint32_t seed[qmath_random_seed_size];
    if (qmath_random_seed_size < 3) {
        for (int k = 0; k < qmath_random_seed_size; ++k)
            seed[k] = e + 37u * uint32_t(k);
    } else {
        seed[0] = t1 + 36269u;
        seed[1] = t2 + 72551u;
        seed[2] = 1099279u;
        for (int k = 3; k < qmath_random_seed_size; ++k)
            seed[k] = e + 37u * uint32_t(k - 3);
    }
    qmath_random_put_seed(seed);
}

void qmath_random_seed_urandom(bool &error) {
    int lun = 0;
    zib_getlun(lun);
    std::ifstream in("/dev/urandom", std::ios::binary);
    uint32_t seed[qmath_random_seed_size];
    if (!in || !in.read(reinterpret_cast<char *>(seed), sizeof seed)) {
        qmath_message(seve.e, routine, "Your OS does not provide the /dev/urandom generator");
        error = true;
    } else {
        qmath_random_put_seed(seed);
    }
    if (lun > 0)
        zib_frelun(lun);
}

void qmath_random_seed_value(std::string_view argument, bool &error) {
    int32_t v = 0;
    if (!read_integer(argument, v)) {
        qmath_message(seve.e, routine,
                      "Argument " + std::string(trim(argument)) + " not understood");
        error = true;
        return;
    }
    uint32_t seed[qmath_random_seed_size];
    for (auto &w : seed)
        w = uint32_t(v);
    qmath_random_put_seed(seed);
}

void qmath_random_seed_print() {
    std::string text = "Current random seed is";
    for (uint32_t w : rnd.seed)
        text += " " + std::to_string(int32_t(w));
    qmath_message(seve.i, routine, text);
}
