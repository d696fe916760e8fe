/*
 * Filters a tone one sample at a time while its cut-off may glide and wobble. The constructor
 * copies the settings and tunes once; Process then refreshes the coefficients through Tune at
 * intervals if the cut-off moves, and runs each sample through two integrator states. Those states
 * carry over between samples, so one filter object serves one continuous signal, fed in order.
 */
#include "engine/audio/Filter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/audio/Envelope.h"

namespace dusk {
void FilterSpec::Read(const nlohmann::json& json, std::string& warning) {
    if (!json.is_object()) {
        if (warning.empty()) warning = "\"filter\" must be an object";
        return;
    }
    // An object without a "type" still switches on a low-pass; an unknown name keeps the type
    // already set.
    std::string name = json.value("type", std::string("lowpass"));
    if (name == "lowpass")
        type = FilterType::LowPass;
    else if (name == "highpass")
        type = FilterType::HighPass;
    else if (name == "bandpass")
        type = FilterType::BandPass;
    else if (warning.empty())
        warning = "unknown filter \"type\"";
    ReadClampedFloat(json, "cutoff", cutoff, 10.0f, 20000.0f, warning);
    // A negative value in the JSON is raised to 10 Hz and so still sweeps; leave the key out for
    // no sweep.
    ReadClampedFloat(json, "cutoffEnd", cutoffEnd, 10.0f, 20000.0f, warning);
    ReadClampedFloat(json, "q", q, 0.3f, 30.0f, warning);
    ReadClampedFloat(json, "lfoDepth", lfoDepth, 0.0f, 6.0f, warning);
    ReadClampedFloat(json, "lfoRate", lfoRate, 0.0f, 50.0f, warning);
}

void FilterSpec::Scale(float factor) {
    cutoff = std::clamp(cutoff * factor, 10.0f, 20000.0f);
    if (cutoffEnd >= 0.0f) cutoffEnd = std::clamp(cutoffEnd * factor, 10.0f, 20000.0f);
}

StateVariableFilter::StateVariableFilter(const FilterSpec& shape, int sampleRate)
    : _spec(shape), _sampleRate(sampleRate > 0 ? sampleRate : 44100) {
    _k = 1.0 / std::max(0.3f, _spec.q);
    _moves = _spec.cutoffEnd >= 0.0f || (_spec.lfoDepth > 0.0f && _spec.lfoRate > 0.0f);
    Tune(0.0, 0.0);
}

void StateVariableFilter::Tune(double progress, double t) {
    double fc = _spec.cutoff;
    // The sweep is even in pitch, not in Hz: from 1000 to 4000, progress 0.5 gives 1000 * 4^0.5 =
    // 2000.
    if (_spec.cutoffEnd >= 0.0f) fc *= std::pow(_spec.cutoffEnd / _spec.cutoff, progress);
    if (_spec.lfoDepth > 0.0f && _spec.lfoRate > 0.0f)
        fc *= std::exp2(_spec.lfoDepth * std::sin(2.0 * std::numbers::pi * _spec.lfoRate * t));
    // Just below Nyquist the tangent explodes; the top octave is inaudible in effects anyway.
    fc = std::clamp(fc, 10.0, _sampleRate * 0.45);
    double g = std::tan(std::numbers::pi * fc / _sampleRate);
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
}

float StateVariableFilter::Process(float in, double progress, double t) {
    // The constructor has already tuned, so the first retune comes on the 16th sample.
    if (_moves && --_untilRetune <= 0) {
        Tune(progress, t);
        _untilRetune = kRetuneEvery;
    }
    // The trapezoidal (zero-delay feedback) form of the state-variable filter.
    double v3 = in - _ic2;
    double v1 = _a1 * _ic1 + _a2 * v3;
    double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    // Both states advance only after v1 and v2 have been computed from their old values.
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    switch (_spec.type) {
        case FilterType::LowPass:
            return static_cast<float>(v2);
        case FilterType::HighPass:
            return static_cast<float>(in - _k * v1 - v2);
        case FilterType::BandPass:
            // Scaled by k so the peak stays at unit gain whatever the resonance.
            return static_cast<float>(_k * v1);
        case FilterType::None:
            break;
    }
    return in;
}

}  // namespace dusk
