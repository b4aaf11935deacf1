#pragma once
// Work storage of the 8-byte Fourier transform (karven_fft8).

// Allocates, in this order, nfac (maxnf entries), npp (maxp), at, ck, bt and
// sk (maxf each) with the capacities set beforehand in karven_fft8. error
// receives the allocation status: 0 on success; on a failure
// "ft8alloc: Can't get memory for " and the array's name (NFAC, NPP, AT, CK,
// BT, SK), the arrays allocated before it in this call released again.
void mift8alloc(int &error);
// Releases the six arrays (the capacities stay).
void mift8dealloc();

// Tests: the allocation of array k (1 NFAC ... 6 SK) fails; 0 for none.
void mift8alloc_fail_for_tests(int k);
