#pragma once

// In-place exp, log and tanh over arrays of doubles. Where glibc's vector math (libmvec) exists they run two
// or, with AVX2, four values per call; its results are within 4 ulp of the scalar std:: functions, which
// take the remainder.
void expInPlace(double* values, int count);
void logInPlace(double* values, int count);
void tanhInPlace(double* values, int count);
