#include "fight/rig/PuppetPose.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The number at the end of a slot or clip name ("combat_03" -> 3), or 0.
int TrailingNumber(std::string_view s) {
    size_t end = s.size(), begin = end;
    while (begin > 0 && s[begin - 1] >= '0' && s[begin - 1] <= '9') --begin;
    if (begin == end) return 0;
    return std::stoi(std::string(s.substr(begin)));
}

// The collect clips, "Anim_Fix/Equipment/CollectPart" + Body, Head, Hand or Leg: numbered like the collect
// states (1 body .. 4 feet).
constexpr std::string_view kCollectClip = "Anim_Fix/Equipment/CollectPart";
int CollectClipNumber(std::string_view type) {
    if (type == "Head") return 2;
    if (type == "Hand") return 3;
    if (type == "Leg") return 4;
    return 1;
}

float Frac(float t) { return t - std::floor(t); }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
// 0 -> 1 -> 0 over [a, b], peaking at the middle.
float Bump(float t, float a, float b) {
    if (t <= a || t >= b) return 0.0f;
    return std::sin((t - a) / (b - a) * kPi);
}
// A strike: 0 at rest, rises to 1 by `hit`, holds, falls back after `back`.
float Strike(float t, float windUp, float hit, float back) {
    if (t < windUp) return -0.25f * Smooth(t / windUp);
    if (t < hit) return -0.25f + 1.02f * Smooth((t - windUp) / (hit - windUp));
    if (t < back) return 1.0f;
    return 1.0f - Smooth((t - back) / (1.0f - back));
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; }

// The standing pose, parts given by their centres.
PuppetPose RestPose() {
    PuppetPose p;
    p[ePartType::Body].position = {0.0f, 0.80f};
    p[ePartType::Head].position = {0.03f, 1.44f};
    p[ePartType::R_Hand].position = {0.30f, 0.80f};
    p[ePartType::L_Hand].position = {-0.26f, 0.82f};
    p[ePartType::R_Foot].position = {0.14f, 0.08f};
    p[ePartType::L_Foot].position = {-0.12f, 0.08f};
    return p;
}

// Turns the whole pose about a point (a lean, a fall).
void Rotate(PuppetPose& p, glm::vec2 pivot, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    for (PuppetPartPose& part : p.parts) {
        glm::vec2 d = part.position - pivot;
        part.position = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        part.angle += degrees;
    }
}

void Move(PuppetPose& p, glm::vec2 by) {
    for (PuppetPartPose& part : p.parts) part.position += by;
}

// Body and head move together (the upper body), hands follow unless posed themselves.
void MoveUpper(PuppetPose& p, glm::vec2 by, bool hands) {
    p[ePartType::Body].position += by;
    p[ePartType::Head].position += by;
    if (!hands) return;
    p[ePartType::R_Hand].position += by;
    p[ePartType::L_Hand].position += by;
}

PuppetPose Idle(float t) {
    PuppetPose p = RestPose();
    const float breathe = std::sin(t * kTau);
    MoveUpper(p, {0.0f, 0.02f * breathe}, true);
    p[ePartType::R_Hand].position.y += 0.015f * std::sin(t * kTau + 0.6f);
    p[ePartType::L_Hand].position.y += 0.015f * std::sin(t * kTau + 1.2f);
    return p;
}

PuppetPose Walk(float t, bool forward) {
    PuppetPose p = RestPose();
    const float phase = (forward ? 1.0f : -1.0f) * t * kTau;
    const float swing = std::sin(phase);
    p[ePartType::R_Foot].position += glm::vec2(0.20f * swing, 0.10f * std::max(0.0f, std::cos(phase)));
    p[ePartType::L_Foot].position += glm::vec2(-0.20f * swing, 0.10f * std::max(0.0f, -std::cos(phase)));
    p[ePartType::R_Hand].position.x -= 0.12f * swing;
    p[ePartType::L_Hand].position.x += 0.12f * swing;
    MoveUpper(p, {0.0f, 0.03f * std::abs(std::cos(phase))}, false);
    const float lean = forward ? -8.0f : 6.0f; // into the walk, or leaning away from it
    p[ePartType::Body].angle += lean;
    p[ePartType::Head].position.x += forward ? 0.06f : -0.05f;
    return p;
}

PuppetPose Guard(float t) {
    PuppetPose p = RestPose();
    MoveUpper(p, {-0.04f, -0.06f + 0.01f * std::sin(t * kTau)}, false);
    p[ePartType::R_Hand].position = {0.30f, 1.26f};
    p[ePartType::L_Hand].position = {0.20f, 1.16f};
    p[ePartType::R_Foot].position.x += 0.06f;
    p[ePartType::L_Foot].position.x -= 0.08f;
    p[ePartType::Body].angle += 6.0f;
    return p;
}

PuppetPose Combat(float t, int variant) {
    PuppetPose p = RestPose();
    const float s = Strike(t, 0.25f, 0.45f, 0.7f);
    switch (variant % 5) {
    case 0: // right jab
        p[ePartType::R_Hand].position = Lerp({0.30f, 0.80f}, {0.85f, 1.11f}, std::max(0.0f, s));
        p[ePartType::L_Hand].position = {0.22f, 1.16f};
        p[ePartType::Body].angle -= 10.0f * s;
        break;
    case 1: // left hook
        p[ePartType::L_Hand].position = Lerp({-0.26f, 0.82f}, {0.80f, 1.18f}, std::max(0.0f, s));
        p[ePartType::R_Hand].position = {0.26f, 1.14f};
        p[ePartType::Body].angle -= 14.0f * s;
        MoveUpper(p, {0.06f * s, 0.0f}, false);
        break;
    case 2: // front kick
        p[ePartType::R_Foot].position = Lerp({0.14f, 0.08f}, {0.80f, 0.55f}, std::max(0.0f, s));
        p[ePartType::R_Foot].angle = 35.0f * s;
        p[ePartType::R_Hand].position = {0.10f, 1.06f};
        p[ePartType::L_Hand].position = {-0.35f, 0.96f};
        p[ePartType::Body].angle += 12.0f * s;
        break;
    case 3: // uppercut
        p[ePartType::R_Hand].position = Lerp({0.25f, 0.62f}, {0.50f, 1.72f}, std::max(0.0f, s));
        p[ePartType::L_Hand].position = {0.18f, 1.11f};
        MoveUpper(p, {0.05f * s, 0.08f * s}, false);
        break;
    default: // finisher: both hands and a lunge
        p[ePartType::R_Hand].position = Lerp({0.30f, 0.80f}, {0.95f, 0.80f}, std::max(0.0f, s));
        p[ePartType::L_Hand].position = Lerp({-0.26f, 0.82f}, {0.90f, 0.82f}, std::max(0.0f, s));
        p[ePartType::R_Foot].position.x += 0.25f * std::max(0.0f, s);
        MoveUpper(p, {0.15f * std::max(0.0f, s), -0.05f * s}, false);
        p[ePartType::Body].angle -= 18.0f * s;
        break;
    }
    return p;
}

PuppetPose Skill(float t, int variant) {
    PuppetPose p = RestPose();
    const float charge = Smooth(t / 0.4f);
    const float release = Smooth((t - 0.4f) / 0.2f) * (1.0f - Smooth((t - 0.85f) / 0.15f));
    const glm::vec2 gathered{0.05f, 0.92f};
    const glm::vec2 thrust{0.85f, 1.02f + 0.1f * float(variant % 3)};
    p[ePartType::R_Hand].position = Lerp(Lerp({0.30f, 0.80f}, gathered, charge), thrust, release);
    p[ePartType::L_Hand].position = Lerp(Lerp({-0.26f, 0.82f}, gathered + glm::vec2(-0.08f, -0.06f), charge),
                                         thrust + glm::vec2(-0.08f, -0.12f), release);
    MoveUpper(p, {-0.05f * charge + 0.12f * release, -0.06f * charge}, false);
    p[ePartType::Body].angle += 10.0f * charge - 20.0f * release;
    p[ePartType::R_Foot].position.x += 0.12f * release;
    p[ePartType::L_Foot].position.x -= 0.10f * release;
    return p;
}

PuppetPose Ultimate(float t, int variant) {
    PuppetPose p = RestPose();
    const float raise = Smooth(t / 0.45f);
    const float strike = Smooth((t - 0.5f) / 0.2f) * (1.0f - Smooth((t - 0.9f) / 0.1f));
    const float spread = 0.05f * float(variant % 3);
    p[ePartType::R_Hand].position = Lerp(Lerp({0.30f, 0.80f}, {0.18f + spread, 1.72f}, raise), {1.0f, 1.22f}, strike);
    p[ePartType::L_Hand].position = Lerp(Lerp({-0.26f, 0.82f}, {-0.12f - spread, 1.86f}, raise), {0.92f, 1.36f}, strike);
    MoveUpper(p, {0.10f * strike, 0.08f * raise * (1.0f - strike)}, false);
    p[ePartType::Head].position.y += 0.04f * raise;
    p[ePartType::Body].angle += 8.0f * raise * (1.0f - strike) - 22.0f * strike;
    p[ePartType::R_Foot].position.x += 0.2f * strike;
    p[ePartType::L_Foot].position.x -= 0.15f * (raise + strike) * 0.5f;
    return p;
}

PuppetPose HitNormal(float t, int variant) {
    PuppetPose p = RestPose();
    const float k = Bump(t, 0.0f, 1.0f);
    const bool high = variant % 2 == 0;
    MoveUpper(p, {-0.16f * k, high ? 0.0f : -0.08f * k}, true);
    p[ePartType::Body].angle += (high ? 16.0f : 8.0f) * k;
    p[ePartType::Head].position += glm::vec2(-0.10f * k, high ? 0.02f * k : -0.06f * k);
    p[ePartType::R_Hand].position += glm::vec2(-0.20f * k, 0.25f * k);
    p[ePartType::L_Hand].position += glm::vec2(-0.22f * k, 0.18f * k);
    return p;
}

// Knocked off the feet: lifted, thrown back and lying on the floor at the end.
PuppetPose HitHard(float t, int /*variant*/) {
    PuppetPose p = RestPose();
    const float fall = Smooth(t / 0.7f);
    const float lift = Bump(t, 0.0f, 0.7f) * 0.35f;
    Rotate(p, {0.0f, 0.08f}, 90.0f * fall);
    Move(p, {0.45f * fall, lift + 0.12f * fall});
    // Lying limbs splay a little apart so each part stays readable.
    p[ePartType::R_Hand].position += glm::vec2(0.10f, 0.12f) * fall;
    p[ePartType::L_Hand].position += glm::vec2(-0.05f, -0.06f) * fall;
    return p;
}

PuppetPose HitSkill(float t, int variant) {
    PuppetPose p = RestPose();
    const float k = Bump(t, 0.0f, 1.0f);
    Rotate(p, {0.0f, 0.1f}, (24.0f + 6.0f * float(variant % 2)) * k);
    Move(p, {-0.28f * k, 0.10f * k});
    p[ePartType::R_Hand].position += glm::vec2(0.05f, 0.35f) * k;
    p[ePartType::L_Hand].position += glm::vec2(-0.1f, 0.3f) * k;
    return p;
}

PuppetPose HitUltimate(float t, int variant) {
    PuppetPose p = RestPose();
    const float up = Bump(t, 0.0f, 0.8f);
    const float spin = Smooth(t / 0.8f);
    Rotate(p, {0.0f, 0.8f}, (variant % 2 == 0 ? 60.0f : 45.0f) * spin);
    Move(p, {-0.45f * spin, 0.6f * up});
    p[ePartType::R_Hand].position += glm::vec2(0.15f, 0.3f) * up;
    p[ePartType::L_Hand].position += glm::vec2(-0.15f, 0.35f) * up;
    return p;
}

PuppetPose Lying() { return HitHard(1.0f, 0); }

PuppetPose WakeUp(float t) {
    PuppetPose lying = Lying();
    PuppetPose crouch = RestPose();
    MoveUpper(crouch, {0.0f, -0.28f}, true);
    crouch[ePartType::R_Hand].position = {0.30f, 0.35f};
    crouch[ePartType::Body].angle = -20.0f;
    if (t < 0.5f) return PuppetPoses::Blend(lying, crouch, Smooth(t / 0.5f));
    return PuppetPoses::Blend(crouch, Idle(0.0f), Smooth((t - 0.5f) / 0.5f));
}

PuppetPose Dead(float t) {
    PuppetPose p = Lying();
    // Still breathing out: a small settle, then nothing.
    Move(p, {0.0f, -0.02f * Smooth(t)});
    return p;
}

// Menu poses: variant 0 is the calm menu idle (menu idles, a whole hero in a menu, the collect clips'
// rest); the hub's show-off poses and intros take the others: arms up in a V, a flex, pointing, a wave.
PuppetPose Collect(float t, int variant) {
    PuppetPose p = RestPose();
    const float bounce = std::abs(std::sin(Frac(t) * kTau));
    switch (variant % 5) {
    case 0:
        MoveUpper(p, {0.0f, 0.015f * std::sin(Frac(t) * kTau)}, true);
        p[ePartType::R_Hand].position += glm::vec2(0.05f, -0.04f);
        p[ePartType::L_Hand].position += glm::vec2(-0.04f, -0.04f);
        break;
    case 1:
        p[ePartType::R_Hand].position = {0.42f, 1.72f};
        p[ePartType::L_Hand].position = {-0.40f, 1.68f};
        MoveUpper(p, {0.0f, 0.04f * bounce}, false);
        break;
    case 2: // a flex
        p[ePartType::R_Hand].position = {0.45f, 1.30f + 0.04f * bounce};
        p[ePartType::L_Hand].position = {-0.45f, 1.30f + 0.04f * bounce};
        break;
    case 3: // pointing ahead
        p[ePartType::R_Hand].position = {0.70f, 1.22f};
        p[ePartType::L_Hand].position = {-0.20f, 0.92f};
        p[ePartType::Body].angle -= 5.0f;
        break;
    default: // a wave
        p[ePartType::R_Hand].position = {0.40f + 0.08f * std::sin(Frac(t) * kTau * 2.0f), 1.62f};
        break;
    }
    return p;
}

// The collect clips: the model takes in a new part of one type (variant 0 body, 1 head, 2 hands, 3 feet). It
// reaches for the incoming part by 0.3 of the clip and holds there until 0.4 (the hub swaps the part's mesh in
// between), shows the new part off, and is back in the calm menu pose by 0.95, where the menu idle takes over.
PuppetPose CollectPart(float t, int variant) {
    const PuppetPose calm = Collect(0.0f, 0);
    const float reach = Smooth(t / 0.3f) * (1.0f - Smooth((t - 0.4f) / 0.15f));
    const float show = Smooth((t - 0.4f) / 0.15f) * (1.0f - Smooth((t - 0.7f) / 0.25f));
    PuppetPose in = calm, off = calm;
    switch (variant % 4) {
    case 0: // chest out with the arms open, then pumped up with the hands on the hips
        in[ePartType::Body].scale = {1.06f, 1.06f};
        in[ePartType::Body].angle = 4.0f;
        in[ePartType::Head].position += glm::vec2(-0.02f, 0.03f);
        in[ePartType::R_Hand].position = {0.62f, 1.05f};
        in[ePartType::L_Hand].position = {-0.58f, 1.05f};
        MoveUpper(off, {0.0f, 0.03f}, false);
        off[ePartType::Body].scale = {1.12f, 1.12f};
        off[ePartType::R_Hand].position = {0.28f, 0.70f};
        off[ePartType::L_Hand].position = {-0.26f, 0.70f};
        break;
    case 1: // the head bows between the hands, then comes up proud
        in[ePartType::Head].position += glm::vec2(0.05f, -0.08f);
        in[ePartType::Head].angle = -18.0f;
        in[ePartType::R_Hand].position = {0.24f, 1.30f};
        in[ePartType::L_Hand].position = {-0.20f, 1.30f};
        off[ePartType::Head].position.y += 0.05f;
        off[ePartType::Head].angle = 14.0f;
        off[ePartType::Head].scale = {1.1f, 1.1f};
        break;
    case 2: // both arms stretched out to the part, then a flex
        in[ePartType::R_Hand].position = {0.78f, 1.08f};
        in[ePartType::L_Hand].position = {0.60f, 1.00f};
        in[ePartType::Body].angle = -8.0f;
        in[ePartType::Head].position.x += 0.04f;
        off[ePartType::R_Hand].position = {0.46f, 1.34f};
        off[ePartType::L_Hand].position = {-0.44f, 1.34f};
        off[ePartType::R_Hand].scale = {1.15f, 1.15f};
        off[ePartType::L_Hand].scale = {1.15f, 1.15f};
        break;
    default: // the right knee comes up to the part, then a stomp
        in[ePartType::R_Foot].position = {0.24f, 0.46f};
        in[ePartType::R_Foot].angle = 25.0f;
        in[ePartType::Body].angle = 6.0f;
        in[ePartType::R_Hand].position = {0.40f, 0.98f};
        in[ePartType::L_Hand].position = {-0.40f, 0.98f};
        MoveUpper(off, {0.0f, -0.06f}, true);
        off[ePartType::R_Foot].scale = {1.15f, 1.15f};
        off[ePartType::L_Foot].scale = {1.15f, 1.15f};
        break;
    }
    return PuppetPoses::Blend(PuppetPoses::Blend(calm, in, reach), off, show);
}

// A part shown on its own sits at the model's origin and bobs.
PuppetPose PartAlone(float t) {
    PuppetPose p;
    for (PuppetPartPose& part : p.parts) part.position = {0.0f, 0.02f * std::sin(Frac(t) * kTau)};
    return p;
}

} // namespace

ePuppetFamily PuppetPoses::FamilyOf(std::string_view state, std::string_view clip, int* variant) {
    int number = 0;
    ePuppetFamily family = ePuppetFamily::Idle;
    // Menu clips show menu poses whatever slot plays them (the hub plays intros on reaction slots).
    if (StartsWith(clip, "Anim_Fix/CollectPart/Idle_Part") && !Contains(clip, "Full")) {
        family = ePuppetFamily::PartAlone;
    } else if (StartsWith(clip, kCollectClip)) {
        family = ePuppetFamily::CollectPart;
        number = CollectClipNumber(clip.substr(kCollectClip.size()));
    } else if (StartsWith(clip, "Anim_Fix/") || Contains(clip, "_menu_") || Contains(clip, "_intro_")) {
        family = ePuppetFamily::Collect;
        number = TrailingNumber(clip) + 1; // a menu idle (no number) is the calm pose, variant 0
    } else if (state == "idle" || StartsWith(state, "jump")) {
        family = ePuppetFamily::Idle;
    } else if (state == "move_forward") {
        family = ePuppetFamily::WalkForward;
    } else if (state == "move_backward") {
        family = ePuppetFamily::WalkBackward;
    } else if (state == "guard") {
        family = ePuppetFamily::Guard;
    } else if (state == "dead") {
        family = ePuppetFamily::Dead;
    } else if (StartsWith(state, "combat_")) {
        family = ePuppetFamily::Combat;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "skil_")) {
        family = ePuppetFamily::Skill;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "ultimate_")) {
        family = ePuppetFamily::Ultimate;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "beaten_Normal_")) {
        family = ePuppetFamily::HitNormal;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "beaten_Hard_")) {
        family = ePuppetFamily::HitHard;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "beaten_Skil_")) {
        family = ePuppetFamily::HitSkill;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "beaten_Ultimate_")) {
        family = ePuppetFamily::HitUltimate;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "wakeUp_")) {
        family = ePuppetFamily::WakeUp;
        number = TrailingNumber(state);
    } else if (StartsWith(state, "custom_")) {
        // The collect states ("custom_01" body .. "custom_04" feet) without a collect clip of their own.
        family = ePuppetFamily::CollectPart;
        number = TrailingNumber(state);
    }
    if (variant) *variant = std::max(0, number - 1);
    return family;
}

const char* PuppetPoses::FamilyName(ePuppetFamily family) {
    switch (family) {
    case ePuppetFamily::Idle: return "idle";
    case ePuppetFamily::WalkForward: return "walk forward";
    case ePuppetFamily::WalkBackward: return "walk back";
    case ePuppetFamily::Guard: return "guard";
    case ePuppetFamily::Combat: return "combat";
    case ePuppetFamily::Skill: return "skill";
    case ePuppetFamily::Ultimate: return "ultimate";
    case ePuppetFamily::HitNormal: return "hit";
    case ePuppetFamily::HitHard: return "hit hard";
    case ePuppetFamily::HitSkill: return "hit by skill";
    case ePuppetFamily::HitUltimate: return "hit by ultimate";
    case ePuppetFamily::WakeUp: return "wake up";
    case ePuppetFamily::Dead: return "dead";
    case ePuppetFamily::Collect: return "menu pose";
    case ePuppetFamily::CollectPart: return "collect part";
    case ePuppetFamily::PartAlone: return "part alone";
    case ePuppetFamily::Count: break;
    }
    return "?";
}

PuppetPose PuppetPoses::Rest() { return RestPose(); }

PuppetPose PuppetPoses::Evaluate(ePuppetFamily family, int variant, float t) {
    // Looping families repeat; one-shot clips hold their last pose past the end.
    const float loop = Frac(t), once = Clamp01(t);
    switch (family) {
    case ePuppetFamily::Idle: return Idle(loop);
    case ePuppetFamily::WalkForward: return Walk(loop, true);
    case ePuppetFamily::WalkBackward: return Walk(loop, false);
    case ePuppetFamily::Guard: return Guard(loop);
    case ePuppetFamily::Combat: return Combat(once, variant);
    case ePuppetFamily::Skill: return Skill(once, variant);
    case ePuppetFamily::Ultimate: return Ultimate(once, variant);
    case ePuppetFamily::HitNormal: return HitNormal(once, variant);
    case ePuppetFamily::HitHard: return HitHard(once, variant);
    case ePuppetFamily::HitSkill: return HitSkill(once, variant);
    case ePuppetFamily::HitUltimate: return HitUltimate(once, variant);
    case ePuppetFamily::WakeUp: return WakeUp(once);
    case ePuppetFamily::Dead: return Dead(once);
    case ePuppetFamily::Collect: return Collect(t, variant);
    case ePuppetFamily::CollectPart: return CollectPart(once, variant);
    case ePuppetFamily::PartAlone: return PartAlone(t);
    case ePuppetFamily::Count: break;
    }
    return RestPose();
}

PuppetPose PuppetPoses::Blend(const PuppetPose& a, const PuppetPose& b, float t) {
    t = Clamp01(t);
    PuppetPose out;
    for (size_t i = 0; i < out.parts.size(); ++i) {
        out.parts[i].position = a.parts[i].position + (b.parts[i].position - a.parts[i].position) * t;
        out.parts[i].angle = a.parts[i].angle + (b.parts[i].angle - a.parts[i].angle) * t;
        out.parts[i].scale = a.parts[i].scale + (b.parts[i].scale - a.parts[i].scale) * t;
    }
    return out;
}

void PuppetPoses::LookAt(PuppetPose& pose, glm::vec2 target, float weight) {
    weight = Clamp01(weight);
    if (weight <= 0.0f) return;
    PuppetPartPose& head = pose[ePartType::Head];
    const glm::vec2 d = target - head.position;
    if (glm::length(d) < 1e-4f) return;
    // The head faces +x; it tilts toward the target, at most 35 degrees up or down, and leans a little in.
    float angle = glm::degrees(std::atan2(d.y, std::abs(d.x)));
    angle = std::clamp(angle, -35.0f, 35.0f);
    head.angle += angle * weight;
    head.position.x += (d.x >= 0.0f ? 0.04f : -0.04f) * weight;
}
