/*
 * Appends keys to two parallel arrays, one value group per time, and interpolates between the two
 * keys around a moment.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace dusk {

void AnimationCurve::AddKey(float time, const float* values) {
    _times.push_back(time);
    _values.insert(_values.end(), values, values + _components);
}

void AnimationCurve::Sample(float time, float* out) const {
    const size_t n = _times.size();
    const int c = _components;
    // Without keys `out` stays untouched.
    if (n == 0) return;
    if (time <= _times.front() || n == 1) {
        std::copy_n(_values.begin(), c, out);
        return;
    }
    if (time >= _times.back()) {
        std::copy_n(_values.end() - c, c, out);
        return;
    }
    // The first key after `time`; the previous one is at or before it.
    size_t hi = std::upper_bound(_times.begin(), _times.end(), time) - _times.begin();
    // The returns above guarantee a key on both sides. Keys at 1 and 3 sampled at 1.5 give t =
    // 0.25.
    size_t lo = hi - 1;
    float span = _times[hi] - _times[lo];
    float t = span > 0.0f ? (time - _times[lo]) / span : 1.0f;
    const float* a = &_values[lo * c];
    const float* b = &_values[hi * c];
    for (int i = 0; i < c; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

}  // namespace dusk
