/*
 * Turns keyframes into values for a moment in time: curve timelines interpolate between
 * neighbouring keys, sequence timelines pick a frame, attachment timelines pick a key. Lookups
 * binary-search the key times, so these must be sorted ascending. A time before the first key
 * gives false or -1 and leaves the fallback to the caller. Nothing here keeps state between calls.
 */
#include "skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton_data.h"

namespace skel {

namespace {
// One coordinate of a cubic curve running from 0 to 1, with p1 and p2 as its inner control values.
float bezier(float s, float p1, float p2) {
    float u = 1.f - s;
    return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
}

// The curve parameter at which x reaches t. x(s) is monotonic because the loader clamps cx1, cx2
// to 0..1: bisect.
float solveX(float t, float cx1, float cx2) {
    float lo = 0.f, hi = 1.f;
    // Twenty halvings narrow s to about a millionth.
    for (int i = 0; i < 20; ++i) {
        float s = 0.5f * (lo + hi);
        if (bezier(s, cx1, cx2) < t) {
            lo = s;
        } else {
            hi = s;
        }
    }
    return 0.5f * (lo + hi);
}
}  // namespace

float Curve::apply(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            // Holds the first value until the next key; t >= 1 was answered above.
            return 0.f;
        case Type::Bezier:
            return bezier(solveX(t, cx1, cx2), cy1, cy2);
    }
    return t;
}

float Curve::value(float t, float a, float b) const {
    if (!absoluteY || type != Type::Bezier || t <= 0.f || t >= 1.f) return a + (b - a) * apply(t);
    float s = solveX(t, cx1, cx2), u = 1.f - s;
    // With a = b = 10 and cy1 = cy2 = 4, s = 0.5 gives 10 + 1.5 + 1.5 = 13, a bulge that a
    // fraction of b - a could not express.
    return a + 3.f * u * u * s * cy1 + 3.f * u * s * s * cy2 + s * s * s * (b - a);
}

bool CurveTimeline::sample(float time, float* out) const {
    const size_t n = channels.size();
    if (times.empty() || time < times.front()) return false;
    if (time >= times.back()) {
        const float* last = &values[(times.size() - 1) * n];
        for (size_t c = 0; c < n; ++c) out[c] = last[c];
        return true;
    }
    // First key strictly after `time`; the segment is [k - 1, k].
    size_t k = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // The two early returns guarantee 1 <= k < times.size(), so both keys exist.
    size_t i = k - 1;
    float span = times[k] - times[i];
    float t = span > 0.f ? (time - times[i]) / span : 1.f;
    for (size_t c = 0; c < n; ++c) {
        float a = values[i * n + c], b = values[k * n + c];
        out[c] = curves[i * n + c].value(t, a, b);
    }
    return true;
}

int SequenceTimeline::frameAt(float time) const {
    if (keys.empty() || time < keys.front().time || !attachment) return -1;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const SequenceKey& k) { return t < k.time; });
    const SequenceKey& key = *(after - 1);
    const int count = int(attachment->frames.size());
    if (count <= 1) return 0;
    // Doubles: a tiny delay over a long clock counts far past what an int holds.
    double step = key.index;
    if (key.mode != SequenceMode::Hold && key.delay > 0.f) {
        // The small bias keeps a time that rounds just under a frame boundary from showing the
        // previous frame.
        step += std::floor(double(time - key.time) / double(key.delay) + 1e-4);
    }
    const double n = count, bounce = 2.0 * count - 2.0;
    // Four frames give a period of 6, so steps 0 to 5 show 0, 1, 2, 3, 2, 1.
    auto pingPong = [&](double p) {
        p = std::fmod(p, bounce);
        return p >= n ? bounce - p : p;
    };
    double frame = 0.0;
    switch (key.mode) {
        case SequenceMode::Hold:
        case SequenceMode::Once:
            frame = std::min(step, n - 1.0);
            break;
        case SequenceMode::Loop:
            frame = std::fmod(step, n);
            break;
        case SequenceMode::PingPong:
            frame = pingPong(step);
            break;
        case SequenceMode::OnceReverse:
            frame = n - 1.0 - std::min(step, n - 1.0);
            break;
        case SequenceMode::LoopReverse:
            frame = n - 1.0 - std::fmod(step, n);
            break;
        case SequenceMode::PingPongReverse:
            frame = n - 1.0 - pingPong(step);
            break;
    }
    return std::max(0, std::min(count - 1, int(frame)));
}

int AttachmentTimeline::keyAt(float time) const {
    if (times.empty() || time < times.front()) return -1;
    // Among keys with equal times the last one wins.
    return int(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

}  // namespace skel
