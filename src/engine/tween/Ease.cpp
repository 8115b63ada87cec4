/*
 * Maps a time fraction to an eased fraction and translates eases to and from names and JSON
 * values. Evaluate clamps the time, answers both ends itself and leaves the times in between to
 * one formula per ease, with helpers for the bounce and elastic shapes. FromName and Name scan one
 * shared table; the JSON reader goes through FromName for strings and checks integers against the
 * enum's range. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas, each shifted so that neighbours meet at 1. As n is d squared, the first reaches
// 1 at t = 1/d. The second is centred on 1.5/d, where it dips to 0.75, and 0.5/d to either side
// adds 0.25 to come back to 1. Changing n, d or one offset alone opens a jump between pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with an amplitude (>= 1 keeps the curve's ends) and a period.
float InElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float a = amplitude, s;
    // s shifts the sine so that the curve lands on 1: as t nears 1 the result nears a * sin(2 * pi
    // * s / period), and s makes that sine 1/a. An amplitude below 1 would take asin out of its
    // domain, so it is raised to 1, where the shift is a quarter period (0.075 for a period of
    // 0.3).
    if (a < 1.0f) {
        a = 1.0f;
        s = period / 4.0f;
    } else {
        s = period / (2.0f * kPi) * std::asin(1.0f / a);
    }
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
}

// The in curve with both time and value reversed, so its ends stay exact too.
float OutElastic(float t, float amplitude, float period) { return 1.0f - InElastic(1.0f - t, amplitude, period); }

struct NamedEase {
    const char* name;
    Ease ease;
};
// Both lookups depend on this table: an ease without an entry can't be read by name, and Name
// reports it as "Unset".
constexpr NamedEase kNames[] = {
    {"Unset", Ease::Unset},         {"Linear", Ease::Linear},         {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},     {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},     {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},   {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},   {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},   {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},     {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},     {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},     {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
};
} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact for every curve, whatever rounding the formulas carry.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    const float s = overshoot > 0.0f ? overshoot : (elastic ? kDefaultAmplitude : kDefaultOvershoot);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    // The two halves of an InOut curve have to agree at t = 0.5. Here u is -1 at that point, so
    // the second half starts at 0.5 * -1 + 1 = 0.5, where the first half ends.
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    // Near t = 0 this tends to 2^-10, about 0.001, and not to 0; the early return above is what
    // makes the end exact.
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic: return InElastic(t, s, period > 0.0f ? period : kDefaultPeriod);
    case Ease::OutElastic: return OutElastic(t, s, period > 0.0f ? period : kDefaultPeriod);
    case Ease::InOutElastic: {
        float p = period > 0.0f ? period : 0.45f;
        if (t < 0.5f) return 0.5f * InElastic(2.0f * t, s, p);
        return 0.5f + 0.5f * OutElastic(2.0f * t - 1.0f, s, p);
    }
    // Negative until t reaches s / (s + 1), about 0.63 with the default overshoot.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // Each half is scaled by 0.5, which would also halve the overshoot. The larger k makes up
        // for it: with the default, 1.70158 becomes about 2.59 and the curve still overshoots by
        // about 10%.
        float k = s * 1.525f;
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
        u -= 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached by a value outside the enum, which then eases linearly.
    return t;
}

bool Easing::FromName(const std::string& name, Ease& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    return false;
}

const char* Easing::Name(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Unset";
}

// Written as the integer, as every enum the engine writes; names are for people writing templates.
void WriteJsonValue(Json& out, const Ease& ease) { out = int(ease); }

// On failure ease keeps its old value and the reason goes to r. The range check relies on
// InOutBounce being the last enumerator, so an ease added after it has to replace it here.
bool ReadJsonValue(const Json& j, Ease& ease, JsonReader& r) {
    if (j.is_string()) {
        if (Easing::FromName(j.get<std::string>(), ease)) return true;
        r.Fail("unknown ease '" + j.get<std::string>() + "'");
        return false;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= 0 && v <= int64_t(Ease::InOutBounce)) {
            ease = Ease(v);
            return true;
        }
        r.Fail("ease " + std::to_string(v) + " is out of range");
        return false;
    }
    r.Fail(std::string("expected an ease name, got ") + JsonTypeName(j));
    return false;
}

} // namespace engine
