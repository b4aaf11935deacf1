#include "karven/formats/fft_storage.h"

#include <new>
#include <string>
#include <vector>

#include "karven/core/message.h"
#include "karven/formats/rec_fft8.h"

namespace {

int fail_at = 0;

// Gives v count zeroed elements; false when the memory cannot be had.
template <class T> bool obtain(std::vector<T> &v, std::int32_t count, int k) {
    if (k == fail_at || count < 0) return false;
    try {
        v.assign(static_cast<std::size_t>(count), T{});
    } catch (...) {
        return false;
    }
    return true;
}

template <class T> void release(std::vector<T> &v) { std::vector<T>().swap(v); }

} // namespace

void mift8alloc_fail_for_tests(int k) { fail_at = k; }

void mift8alloc(int &error) {
    auto &f = karven_fft8;
    const auto failed = [&](const char *name) {
        mimessage3(std::string("ft8alloc: Can't get memory for ") + name);
        error = 1;
    };
    error = 0;
    if (!obtain(f.nfac, f.maxnf, 1)) return failed("NFAC");
    if (!obtain(f.npp, f.maxp, 2)) {
        release(f.nfac);
        return failed("NPP");
    }
    std::vector<double> *reals[] = {&f.at, &f.ck, &f.bt, &f.sk};
    const char *names[] = {"AT", "CK", "BT", "SK"};
    for (int r = 0; r < 4; ++r) {
        if (!obtain(*reals[r], f.maxf, 3 + r)) {
            for (int q = 0; q < r; ++q) release(*reals[q]);
            release(f.npp);
            release(f.nfac);
            return failed(names[r]);
        }
    }
}

void mift8dealloc() {
    auto &f = karven_fft8;
    release(f.nfac);
    release(f.npp);
    release(f.at);
    release(f.ck);
    release(f.bt);
    release(f.sk);
}
