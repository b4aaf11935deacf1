#pragma once
// Uniform and Gaussian random numbers and the choice of their seed.
#include <cstdint>
#include <string_view>


float zun_random();                 // uniform in [0, 1)
float s_random(const float &x);     // u * x
double d_random(const double &x);   // u * x in 8 bytes
float rangau(float sigma);          // Gaussian deviate, mean 0
float s_noise(const float &sigma);
double d_noise(const double &sigma);

void qmath_random_seed_init(bool &error);
void qmath_random_seed_set(std::string_view argument, bool &error);
void qmath_random_seed_datetime(bool &error);
void qmath_random_seed_urandom(bool &error);
void qmath_random_seed_value(std::string_view argument, bool &error);
void qmath_random_seed_print();

// Number of 32-bit words of the seed, and access to them.
inline constexpr int qmath_random_seed_size = 4;
void qmath_random_get_seed(uint32_t seed[qmath_random_seed_size]);
void qmath_random_put_seed(const uint32_t seed[qmath_random_seed_size]);

// Gaussian deviate computed from a given uniform value u (as rangau does).
float qmath_rangau_from(float u, float sigma);

// For tests: the generator back to its start state, first draw pending.
void qmath_random_reset_for_tests();
