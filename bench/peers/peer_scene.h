// The synthetic scene every windowed peer draws, and the pacing and counting they share: a
// full-screen background and 500 turning 64x64 sprites from four textures, frames held to 60 a
// second on the wall clock (or as fast as they go with --unpaced), late frames and CPU counted the
// way the game's host counts them. Plain C++ and SDL-free, so the SFML peers use it too.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace peer {

constexpr int kSprites = 500;
constexpr int kTextures = 4;
constexpr int kSide = 64;

struct Args {
    int width = 540, height = 960;
    long frames = 600;
    bool paced = true;
};

inline Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unpaced") == 0) {
            a.paced = false;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            a.frames = std::atol(argv[++i]);
        } else if (std::sscanf(argv[i], "%dx%d", &a.width, &a.height) != 2) {
            std::fprintf(stderr, "usage: %s [WxH] [--frames N] [--unpaced]\n", argv[0]);
            std::exit(2);
        }
    }
    return a;
}

// RGBA bytes, row 0 at the top.
inline std::vector<uint8_t> background(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(40 + 150 * y / h);
            p[1] = uint8_t(80 + 100 * x / w);
            p[2] = uint8_t(160 - 100 * y / h);
            p[3] = 255;
        }
    return px;
}

// A disc with a soft edge and a stripe, so turning shows; a different colour per texture.
inline std::vector<uint8_t> spriteImage(int which) {
    static const uint8_t colours[kTextures][3] = {
        {255, 218, 62}, {41, 179, 181}, {230, 90, 70}, {240, 240, 240}};
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &px[(size_t(y) * kSide + size_t(x)) * 4];
            const float dx = x + 0.5f - kSide / 2.f, dy = y + 0.5f - kSide / 2.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::fmax(0.f, std::fmin(1.f, (kSide / 2.f - d) / 2.f));
            const bool stripe = std::fabs(dy) < 5.f;
            for (int c = 0; c < 3; ++c) p[c] = stripe ? uint8_t(colours[which][c] / 2) : colours[which][c];
            p[3] = uint8_t(255.f * a);
        }
    return px;
}

struct Sprite {
    float x, y, angle, spin;  // pixels from the top left; degrees, degrees a second
    int texture;
};

// The same 500 sprites in every peer (a fixed little generator, not rand()), in texture order so
// every peer draws the same picture, batched or not.
inline std::vector<Sprite> sprites(int w, int h) {
    std::vector<Sprite> out;
    uint32_t s = 12345;
    auto next = [&]() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1 << 24);
    };
    for (int i = 0; i < kSprites; ++i)
        out.push_back(
            {next() * w, next() * h, next() * 360.f, 30.f + 150.f * next(), i * kTextures / kSprites});
    return out;
}

inline void step(std::vector<Sprite>& all, float dt) {
    for (auto& s : all) s.angle = std::fmod(s.angle + s.spin * dt, 360.f);
}

// Paces at 60 frames a second and reports like the game's host does.
class Pacer {
  public:
    using Clock = std::chrono::steady_clock;
    explicit Pacer(bool paced) : paced_(paced), next_(Clock::now()), cpu_(std::clock()) {}
    void wait() {
        ++frames_;
        if (!paced_) return;
        next_ += std::chrono::microseconds(16667);
        const auto now = Clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else {
            ++late_;
            if (now - next_ > std::chrono::milliseconds(167)) next_ = now;
        }
    }
    void report(const char* name) const {
        std::printf("PEER %s: %ld frames, %ld late, %.2f ms of CPU each\n", name, frames_, late_,
                    1000.0 * double(std::clock() - cpu_) / CLOCKS_PER_SEC / double(frames_ ? frames_ : 1));
    }

  private:
    bool paced_;
    Clock::time_point next_;
    std::clock_t cpu_;
    long frames_ = 0, late_ = 0;
};

}  // namespace peer
