#pragma once
// Buffer and vector arithmetic on the program's data arrays, respecting
// blanked values. A data value v is blanked when lower <= v <= upper (both
// included) or when it is not a number; a stored buffer's value b when
// |b - buffer blanking value| <= tolerance or when it is not a number. n
// elements after offset k are elements k+1 .. k+n (1-based). The blanking
// value is written where a result becomes blanked.
//
// Rule A (vector with vector): a blanked d stays; else a blanked operand
//   blanks d; else d takes the result and the count grows by one.
// Rule B (value onto vector): blanked elements stay.
// Rule E (buffer onto plane): a blanked buffer value leaves d; else a blanked
//   d takes the buffer value, an unblanked one d + b.
// Rule F (buffer from plane, buffer vector onto spectra): a blanked d stays;
//   else a blanked buffer value blanks d; else d - b (or d + b).
#include <span>

// Rule A: a(i) += b(i) or -= b(i), i = 1..n; count of values formed (0 for
// n <= 0).
void miadd14(std::span<float> a, std::span<const float> b, int n, float blank, float lower, float upper, int &count);
void miadd18(std::span<double> a, std::span<const double> b, int n, double blank, double lower, double upper,
             int &count);
void misubt14(std::span<float> a, std::span<const float> b, int n, float blank, float lower, float upper, int &count);
void misubt18(std::span<double> a, std::span<const double> b, int n, double blank, double lower, double upper,
              int &count);
// Rule A: a(ka+i) += b(kb+i), in 8-byte precision.
void miadd284(std::span<double> a, std::span<const float> b, int ka, int kb, int n, double blank, double lower,
              double upper, int &count);
void miadd288(std::span<double> a, std::span<const double> b, int ka, int kb, int n, double blank, double lower,
              double upper, int &count);
// Rule A on a two-plane array (plane 1: the first n values, plane 2 the next
// n): plane1(i) += plane2(i) or -= plane2(i).
void miaddpl14(std::span<float> planes, int n, float blank, float lower, float upper, int &count);
void misubtpl14(std::span<float> planes, int n, float blank, float lower, float upper, int &count);
// Rule B: v(k+i) += value.
void miadr8tor8vbl(std::span<double> v, double value, int k, int n, double lower, double upper);
void miadv2(std::span<double> v, int k, int n, double lower, double upper, double value);
// b(kb+i) += a(ka+i), no blanking.
void misumrg42(std::span<const float> a, std::span<float> b, int ka, int kb, int n);
// b(i) <- a(ka+i) - b(kb+i), from b's first element whatever kb: the blanking
// value where a is blanked (a's window), b(i) kept where b(kb+i) is blanked
// (b's window).
void misur8vr8v3(std::span<const double> a, std::span<double> b, double lowera, double uppera, double lowerb,
                 double upperb, double blank, int ka, int kb, int n);
// b(kb+i) <- a(ka+i) - value, or the blanking value where a is blanked.
void misur8vr8vr82(std::span<const double> a, double value, std::span<double> b, double blank, double lower,
                   double upper, int ka, int kb, int n);
// y(i) -= factor x(i), i = 1..n.
void misubtlin1(std::span<const double> x, std::span<double> y, int n, double factor);
// Rule E / rule F between n data values after offset and the buffer values
// after the buffer offset, which is returned advanced by n.
void miadbufpl(std::span<double> data, std::span<const double> buffer, int offset, int n, int &boffset, double blank,
               double lower, double upper, double bblank, double btol);
void misubufpl(std::span<double> data, std::span<const double> buffer, int offset, int n, int &boffset, double blank,
               double lower, double upper, double bblank, double btol);
// The L buffer values after boffset added to (subtracted from) each of the
// nspec spectra of length L after offset (rule F). With the box flag,
// miadbufvec changes only the spectra whose X and Y offsets (dx8, dy8 of the
// current data) lie in the box; "adBufVec: Dont have any X !" / "... Y !"
// and error 1 when those hold fewer values than spectra. misubufvec ignores
// the box.
void miadbufvec(std::span<double> data, std::span<const double> buffer, int offset, int nspec, int length,
                int boffset, double blank, double lower, double upper, double bblank, double btol, bool box,
                double xmin, double xmax, double ymin, double ymax, int &error);
void misubufvec(std::span<double> data, std::span<const double> buffer, int offset, int nspec, int length,
                int boffset, double blank, double lower, double upper, double bblank, double btol, bool box,
                double xmin, double xmax, double ymin, double ymax);
// The box variant: spectrum s is changed when xmin <= x(s) <= xmax and
// ymin <= y(s) <= ymax.
void miadbufvecr(std::span<const double> x, std::span<const double> y, std::span<double> data,
                 std::span<const double> buffer, int offset, int nspec, int length, int boffset, double blank,
                 double lower, double upper, double bblank, double btol, double xmin, double xmax, double ymin,
                 double ymax);
// a(k+i) -= the median of the differences a(k+i) - b(k+i) over the pairs
// where neither is blanked (at least 4 pairs; a median within 1.0e-15 of 0
// changes nothing). Messages "adMedDif: ..." on failure; a is then unchanged.
void miadmeddif(std::span<double> a, std::span<const double> b, int k, int n, double lower, double upper);
