#pragma once
// Smooth 2D gradient noise with values in [0, 1], used for the AI planes'
// sideways wander. Improved-Perlin style: a fixed permutation of 256 lattice
// gradients (shuffled once from a fixed seed, identical on every run and
// platform), quintic fade, bilinear blend. The result is continuous, 0.5 on
// every integer lattice point, and repeats every 256 units on each axis.
// Non-finite input reads 0.5.

namespace eng {

float perlinNoise(float x, float y);

// Fractal sum of `octaves` layers of perlinNoise, each at about twice the
// frequency and half the weight of the one before; values in [0, 1].
float fractalNoise(float x, float y, int octaves);

}  // namespace eng
