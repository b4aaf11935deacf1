#pragma once
// Least-squares polynomials: in one variable by orthogonal polynomials (the
// fitted curve at the data points), and surfaces in two variables from the
// normal equations in variables scaled to [0, 1] (the coefficients).
#include <span>

// fit(1..n): the weighted least-squares polynomial of degree N at every x;
// a point is used when its weight exceeds 1.0e-35. flag: 0 on success; 2 with
// "polyFit1: No usable data !", 3 with "polyFit1: Not sufficient usable
// data !" (degree not below the usable points), each followed by a line of
// the counts; the allocation status with "polyFit1: Can't allocate U1" (U2,
// A, B, C, G).
void mipolyfit1(std::span<const double> x, std::span<const double> y, std::span<double> fit,
                std::span<const double> w, int n, int degree, int &flag);
// The same with all weights 1; its messages ("polyFit12: ...") go to the
// terminal only.
void mipolyfit12(std::span<const double> x, std::span<const double> y, std::span<double> fit, int n, int degree,
                 int &flag);

// Surfaces of total degree N: nt = (N^2 + 3N + 2)/2 terms X^p Y^q ordered by
// p = 0..N, then q = 0..N-p, in the scaled variables X = (x - xmin)/(xmax -
// xmin), Y likewise, S = (s - smin)/(smax - smin). Work storage: the
// augmented normal matrix A (nt rows of nt + 1 values, row after row), the
// term vector V and the coefficients c (nt values are returned). A value v
// is blanked when lo <= v <= hi. flag must be 0 on entry; failures: 1, 2, 3
// storage too small for N ("polyFit2: Max. allowed order N must:" and the
// condition with the size), 4, 5 no range in X or Y, 6 no range in the
// values, 7 a singular matrix (no pivoting).
void mipolyfit2(std::span<const double> x, std::span<const double> y, std::span<const double> s,
                std::span<double> A, std::span<double> V, std::span<double> c, int degree, int n, double lo,
                double hi, double xmin, double xmax, double ymin, double ymax, double smin, double smax, int &flag);
// The surface fitted to columns ix1..ix2 and rows iy1..iy2 of a grid of nx
// columns stored after offset k (point (i, j) at x0 + dx (i-1), y0 + dy
// (j-1)); smin and smax are returned, the extremes of the n values after k.
void mipolyfit2rg8(std::span<const double> s, std::span<double> A, std::span<double> V, std::span<double> c, int k,
                   int nx, int n, int ix1, int iy1, int ix2, int iy2, int degree, double lo, double hi, double x0,
                   double y0, double dx, double dy, double xmin, double xmax, double ymin, double ymax,
                   double &smin, double &smax, int &flag);
void mipolyfit2rg4(std::span<const float> s, std::span<double> A, std::span<double> V, std::span<double> c, int k,
                   int nx, int n, int ix1, int iy1, int ix2, int iy2, int degree, float lo, float hi, double x0,
                   double y0, double dx, double dy, double xmin, double xmax, double ymin, double ymax, float &smin,
                   float &smax, int &flag);
// As mipolyfit2rg4 for image img of nimg, whose matrix, term vector and
// coefficients lie at (img-1)*asize, (img-1)*vsize and (img-1)*csize.
void mipolyfit2rg24(std::span<const float> s, std::span<double> A, int asize, std::span<double> V, int vsize,
                    std::span<double> c, int csize, int nimg, int img, int k, int nx, int n, int ix1, int iy1,
                    int ix2, int iy2, int degree, float lo, float hi, double x0, double y0, double dx, double dy,
                    double xmin, double xmax, double ymin, double ymax, float &smin, float &smax, int &flag);
