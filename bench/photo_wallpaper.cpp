// Writes a photo-like landscape of the given size as a binary PPM, the same bytes on
// every machine, for the capture benchmark's wallpaper:
//
//   glimso_photo_wallpaper WIDTH HEIGHT > wallpaper.ppm
//
// A sky with clouds, two ranges of hills and a meadow, each textured with fractal noise
// laid out relative to the width (the same picture at every size, as a photo scaled to
// the screen), plus a level or two of grain on every pixel, which is what makes
// photographs hard to compress and what screenshots of them carry.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    return h ^ (h >> 15);
}

double lattice(int x, int y, uint32_t seed)
{
    return double(hash(uint32_t(x), uint32_t(y), seed) & 0xFFFF) / 65535.0;
}

// Smoothly interpolated lattice noise in 0…1.
double valueNoise(double x, double y, uint32_t seed)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * fx;
    const double bottom =
        lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of noise, coarse to fine, in about 0…1.
double fractal(double x, double y, int octaves, uint32_t seed)
{
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, seed + uint32_t(i));
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The scene at (u, v), both 0…1 of the width; v grows downwards to the height's share.
Colour scene(double u, double v, double aspect)
{
    const double horizon = 0.52 / aspect;
    const double far = horizon - 0.06 - 0.10 * fractal(u * 3, 0.5, 6, 11);
    const double near = horizon + 0.02 - 0.12 * fractal(u * 2, 7.5, 6, 23);
    if (v < std::min(far, near)) {
        const Colour sky = mix({70, 120, 200}, {190, 215, 240}, v / horizon);
        const double cloud = std::max(0.0, fractal(u * 4, v * 9, 7, 5) - 0.52) * 3.2;
        return mix(sky, {248, 248, 250}, cloud);
    }
    if (v < near) {
        const double t = fractal(u * 40, v * 40, 6, 31);
        return mix({95, 110, 135}, {135, 145, 160}, t); // distant blue-grey range
    }
    if (v < horizon + 0.05) {
        const double t = fractal(u * 60, v * 60, 6, 41);
        return mix({40, 70, 35}, {85, 105, 50}, t); // forest
    }
    const double t = fractal(u * 25, v * 90, 6, 53);
    const double depth = (v - horizon) * aspect;
    return mix(mix({105, 140, 55}, {150, 170, 70}, t), {70, 95, 40}, depth * 0.6); // meadow
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT > wallpaper.ppm\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        std::fprintf(stderr, "%s: a size of 1 to 16384 pixels a side\n", argv[0]);
        return 2;
    }
    std::printf("P6\n%d %d\n255\n", width, height);
    const double aspect = double(width) / height;
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        const double v = double(y) / width;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // Sunlight from the left and a lens's vignette: no two pixels of a row alike.
            const double dx = u - 0.5, dy = v * aspect - 0.5;
            const double light = (1.08 - 0.22 * u) * (1.0 - 0.35 * (dx * dx + dy * dy));
            const Colour base = scene(u, v, aspect);
            const Colour c{base.r * light, base.g * light, base.b * light};
            // Grain of a level or two, as a camera's noise left by JPEG compression.
            const uint32_t h = hash(uint32_t(x), uint32_t(y), 99);
            const double grain = (double(int(h & 3) + int((h >> 2) & 3)) - 3.0) * 0.25;
            const double channel[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                const double jitter = double(int((h >> (4 + 2 * i)) & 3)) * 0.3 - 0.45;
                row[size_t(x) * 3 + size_t(i)] =
                    static_cast<unsigned char>(std::clamp(channel[i] + grain + jitter + 0.5, 0.0, 255.0));
            }
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
