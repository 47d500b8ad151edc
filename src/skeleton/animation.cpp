/*
 * Works out keyframe values for a given time without changing any state. sample() finds the two
 * keys around the time, turns it into a fraction of their segment and lets each channel's curve
 * join the two values, while keyAt() only looks up the key in force. Both search by halving, so
 * times must be in ascending order.
 */
#include "skeleton/animation.h"

#include <algorithm>

namespace skel {

namespace {
// One coordinate of a cubic curve whose ends are fixed at 0 and 1, which is why the first term is
// absent.
float bezier(float s, float p1, float p2) {
    float u = 1.f - s;
    return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
}

// The curve parameter at which x reaches t. x(s) is monotonic because the loader clamps cx1, cx2
// to 0..1: bisect.
float solveX(float t, float cx1, float cx2) {
    float lo = 0.f, hi = 1.f;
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
            return 0.f;
        case Type::Bezier:
            return bezier(solveX(t, cx1, cx2), cy1, cy2);
    }
    return t;
}

float Curve::value(float t, float a, float b) const {
    if (!absoluteY || type != Type::Bezier || t <= 0.f || t >= 1.f) return a + (b - a) * apply(t);
    float s = solveX(t, cx1, cx2), u = 1.f - s;
    // With a = b = 5, both offsets 2 and s = 0.5 this gives 5 + 0.75 + 0.75 = 6.5, a bulge between
    // equal keys.
    return a + 3.f * u * u * s * cy1 + 3.f * u * s * s * cy2 + s * s * s * (b - a);
}

void CurveTimeline::sample(float time, float* out) const {
    const size_t n = channels.size();
    if (times.empty()) {
        for (size_t c = 0; c < n; ++c) out[c] = 0.f;
        return;
    }
    if (time <= times.front() || times.size() == 1) {
        for (size_t c = 0; c < n; ++c) out[c] = values[c];
        return;
    }
    if (time >= times.back()) {
        const float* last = &values[(times.size() - 1) * n];
        for (size_t c = 0; c < n; ++c) out[c] = last[c];
        return;
    }
    // First key strictly after `time`; the segment is [k - 1, k].
    size_t k = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // The early returns leave time strictly between the first and last key, so k is at least 1 and
    // within the array.
    size_t i = k - 1;
    float span = times[k] - times[i];
    float t = span > 0.f ? (time - times[i]) / span : 1.f;
    for (size_t c = 0; c < n; ++c) {
        float a = values[i * n + c], b = values[k * n + c];
        out[c] = curves[i * n + c].value(t, a, b);
    }
}

int AttachmentTimeline::keyAt(float time) const {
    if (times.empty() || time < times.front()) return -1;
    // A key counts from its exact time: with keys at 0, 1 and 2, time 1 gives index 1.
    return int(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

}  // namespace skel
