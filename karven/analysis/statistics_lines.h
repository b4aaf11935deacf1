#pragma once
// The statistics line of one receiver pixel.

// Writes the line of pixel number (below 1 taken as 1): rms, level, sum and
// count; with a weighting mode of 1 or more sets the pixel's weight rpw from
// the rms (1/rms for data weights 8, 1/rms^2 for 9).
void miprrmsstwting(int weighting, int pixel, int count, double rms, double level, double sum);
