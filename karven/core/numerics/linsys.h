#pragma once
// Linear systems and matrix inversion on 8-byte reals. Square matrices are
// stored column after column: element (i, j) of an n x n matrix at
// (j - 1) * n + i (1-based).
#include <span>

// Inverts a (n x n) in place by Gauss-Jordan elimination with complete
// pivoting, replaces b (n x m, m may be 0) by the solutions of a x = b and
// returns the determinant of the input. error: 0, or the allocation status
// ("matrInv: Can't allocate IPIVOT", "... PIVOT", "... INDEX"). A singular
// matrix (a pivot search that finds no element other than 0) stops there:
// "matrInv: Singular matrix !", determinant 0, error 1; a and b are then
// partly reduced.
void mimatrinv(std::span<double> a, int n, std::span<double> b, int m, double &determinant, int &error);

// Solves a x = b (n equations) by Gaussian elimination with partial pivoting
// (the first of equal pivots) and back substitution; b receives x, a is
// destroyed. error: 0; 3 with "simQ: Number of equations < 2 !" for n < 2;
// 4 with "simQ: singular set of equations !" for a pivot below 1.0e-35.
void misimq(std::span<double> a, std::span<double> b, int n, int &error);

// The parabola y = c0 + c1 x + c2 x^2 through three points, by Cramer's
// rule. A determinant below 1.0e-35 in magnitude: "solvEle3: Singular
// matrix !", the rows (1, x, x^2) on the terminal, error 1, the coefficients
// unchanged. error is not touched on success.
void misolvele3(std::span<const double, 3> x, std::span<const double, 3> y, double &c2, double &c1, double &c0,
                int &error);

// r[i n + j] = sum_k p[i n + k] q[k n + j], i, j, k = 0 .. n-1 (the product
// p q of matrices stored row after row); nothing for n <= 0.
void mimatrmul(std::span<const double> p, std::span<const double> q, std::span<double> r, int n);
