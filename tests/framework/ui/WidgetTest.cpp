/*
 * Drives the UI widgets through a running engine and checks what a player would see: alpha,
 * positions, colours, scales, sprites, text and click counts. The tests build their objects under
 * a canvas made afresh in the fixture, set widget fields directly, then step whole frames of 1/60
 * s, so a duration becomes a frame count, such as 18 frames for 0.3 s. Pointer input goes through
 * the event system at screen positions taken from the laid-out rectangles, except where a button
 * is pressed directly. Setting the time scale to 0 tells the two clocks apart: real-time animation
 * carries on, while game-time behaviour stands still. Parameterised cases cover the switch, hold
 * and fit variants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "framework/ui/MenuTestEnv.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/ui/widgets/AnimationFrameByFrame.h"
#include "framework/ui/widgets/ButtonChangeSprite.h"
#include "framework/ui/widgets/ButtonToggle.h"
#include "framework/ui/widgets/FPSDisplay.h"
#include "framework/ui/widgets/HoldToScaleButton.h"
#include "framework/ui/widgets/HoldToTriggerButton.h"
#include "framework/ui/widgets/ImageAutoFit.h"
#include "framework/ui/widgets/NotificationEffect.h"
#include "framework/ui/widgets/ScollerBgUI.h"
#include "framework/ui/widgets/TextHyperlink.h"
#include "framework/ui/widgets/UpdatePosIndicatorArrow.h"

using namespace KFramework;
using engine::GameObject;
using engine::ui::UIFactory;

namespace {

using kftest::operator<<; // cases print as their names

// Common fixture for the widget tests. The engine they step comes from the base fixture, so the
// base SetUp has to run before the canvas is created.
class WidgetTest : public kftest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        canvas = UIFactory::CreateCanvas("WidgetCanvas", 10)->GetGameObject();
    }
    // Looked up on each call instead of being stored, so a test talks to whichever event system is
    // current at that moment.
    engine::ui::EventSystem& Events() { return engine::ui::EventSystem::Current(); }
    // Gives screen coordinates, which is what the pointer calls take. The object must have a
    // RectTransform, since the result of the lookup is used without a check.
    static glm::vec2 Centre(GameObject* o) { return engine::ui::RectTransform::Of(o)->ScreenRect().Center(); }
    // A plain pointer set in SetUp and never deleted here. Widgets parented to it can be found by
    // pointer events.
    GameObject* canvas = nullptr;
};

// ---- slide switches ----

TEST_F(WidgetTest, ButtonChangeSpriteWithoutAnimationSwitchesAtOnce) {
    engine::ui::Button* b = UIFactory::CreateButton("Switch", canvas, "");
    auto* sw = b->GetGameObject()->AddComponent<ButtonChangeSprite>();
    // A CanvasGroup needs an object to sit on, so each background is an image with a group added,
    // and the group's alpha is what the switch fades.
    auto makeGroup = [&](const char* name) {
        auto* img = UIFactory::CreateImage(name, b->GetGameObject());
        return img->GetGameObject()->AddComponent<engine::ui::CanvasGroup>();
    };
    sw->canvasBgSlideOn.Reset(makeGroup("BgOn"));
    sw->canvasBgSlideOff.Reset(makeGroup("BgOff"));
    sw->imgSlideOn.Reset(UIFactory::CreateImage("KnobOn", b->GetGameObject()));
    sw->imgSlideOff.Reset(UIFactory::CreateImage("KnobOff", b->GetGameObject()));
    sw->durationFade = 0.3f;
    sw->durationMoveSlide = 0.3f;

    sw->OnTurning(true, false);
    EXPECT_FLOAT_EQ(sw->canvasBgSlideOn->alpha, 1.0f);
    EXPECT_FLOAT_EQ(sw->canvasBgSlideOff->alpha, 0.0f);
    // Both knobs move together whichever one is showing. Pivot and both anchors go to x = 1 for on
    // and x = 0 for off, so the knob rests against that edge whatever its width.
    for (auto* knob : {sw->imgSlideOn.Get(), sw->imgSlideOff.Get()}) {
        auto* rt = knob->GetRectTransform();
        EXPECT_EQ(rt->pivot, glm::vec2(1.0f, 0.5f));
        EXPECT_EQ(rt->anchorMin, glm::vec2(1.0f, 0.5f));
        EXPECT_EQ(rt->anchorMax, glm::vec2(1.0f, 0.5f));
    }

    // Animated, on real time: half way after half the time, there at the end.
    engine::Time::SetTimeScale(0.0);
    sw->OnTurning(false, true);
    // No frame has run since the call, so the fade must still be at its starting value. A jump to
    // the end would show here.
    EXPECT_FLOAT_EQ(sw->canvasBgSlideOn->alpha, 1.0f);
    engine->RunFrames(9);
    // The fade and the slide are linear: 9 frames are 0.15 s of 0.3 s, which puts both alpha and
    // pivot at 0.5. An eased curve could break these checks even with the right duration.
    EXPECT_NEAR(sw->canvasBgSlideOn->alpha, 0.5f, 0.01f);
    EXPECT_NEAR(sw->imgSlideOn->GetRectTransform()->pivot.x, 0.5f, 0.01f);
    engine->RunFrames(9);
    EXPECT_FLOAT_EQ(sw->canvasBgSlideOff->alpha, 1.0f);
    EXPECT_EQ(sw->imgSlideOff->GetRectTransform()->anchorMax, glm::vec2(0.0f, 0.5f));

    int clicks = 0;
    sw->onClick.AddListener([&] { ++clicks; });
    // The widget relays its button's click through its own onClick, so a listener there hears the
    // press without knowing the button.
    b->Press();
    EXPECT_EQ(clicks, 1);
}

// One switch setting with the state text and icon expected after an immediate SetState. The
// animated half of the test then goes to the opposite of isOn, so each case covers both
// directions.
struct ToggleCase {
    const char* name;
    bool isOn;
    bool useTextState, useTextAndColor, useOffIcon;
    // An empty string means the label must keep the "-" it was created with.
    const char* stateText; // "" when untouched
    bool iconShown;
};

class ButtonToggleTest : public WidgetTest, public ::testing::WithParamInterface<ToggleCase> {};

// Sets the state without animation and checks every part, then flips it with animation and follows
// the knob only. Distinct colours per part and state make a mixed-up assignment visible in a
// single channel.
TEST_P(ButtonToggleTest, SetStateMovesTheKnobAndShowsTheStateItsWay) {
    const ToggleCase& c = GetParam();
    GameObject* root = UIFactory::CreateRect("Toggle", canvas, {200, 80})->GetGameObject();
    auto* toggle = root->AddComponent<ButtonToggle>();
    ASSERT_NE(root->GetComponent<engine::ui::Button>(), nullptr); // added when missing
    auto* knob = UIFactory::CreateImage("Knob", root);
    toggle->slide.Reset(knob->GetRectTransform());
    toggle->bgSlider.Reset(UIFactory::CreateImage("Track", root));
    toggle->textON.Reset(UIFactory::CreateText("On", root, "ON"));
    toggle->textOFF.Reset(UIFactory::CreateText("Off", root, "OFF"));
    toggle->textState.Reset(UIFactory::CreateText("State", root, "-"));
    GameObject* icon = UIFactory::CreateImage("OffIcon", root)->GetGameObject();
    toggle->OffIcon.Reset(icon);
    toggle->colorSliderOn = engine::ui::Color(0, 1, 0, 1);
    toggle->colorSliderOff = engine::ui::Color(1, 0, 0, 1);
    toggle->colorBgSliderOn = engine::ui::Color(0, 0.5f, 0, 1);
    toggle->colorBgSliderOff = engine::ui::Color(0.5f, 0, 0, 1);
    toggle->colorTextOn = engine::ui::Color(0.2f, 0.2f, 0.2f, 1);
    toggle->IsUseTextState = c.useTextState;
    toggle->IsUseTextAndColor = c.useTextAndColor;
    toggle->IsUseOffIcon = c.useOffIcon;

    toggle->SetState(c.isOn, false);
    EXPECT_FLOAT_EQ(knob->GetRectTransform()->anchoredPosition.x, c.isOn ? 20.0f : -20.0f);
    EXPECT_FLOAT_EQ(knob->color.g, c.isOn ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(toggle->bgSlider->color.g, c.isOn ? 0.5f : 0.0f);
    // The 0.2 given as colorTextOn lands on the label of the state that is not active: textOFF
    // when on, textON when off. The active label has 1.0 in its red channel.
    EXPECT_FLOAT_EQ(toggle->textON->color.r, c.isOn ? 1.0f : 0.2f);
    EXPECT_FLOAT_EQ(toggle->textOFF->color.r, c.isOn ? 0.2f : 1.0f);
    EXPECT_EQ(toggle->textState->text, *c.stateText ? c.stateText : "-");
    // With IsUseOffIcon false the icon is left as created, which is active, so those cases expect
    // it shown even when the switch is on.
    EXPECT_EQ(icon->ActiveSelf(), c.iconShown);

    // Smooth: the knob travels over `duration` on real time.
    engine::Time::SetTimeScale(0.0);
    toggle->SetState(!c.isOn, true);
    engine->RunFrames(6); // half the time, eased out: three quarters of the way
    // The travel is 40 units, from 20 to -20 when turning off. Three quarters of it is 30, and 20
    // - 30 = -10; turning on mirrors this to 10.
    EXPECT_NEAR(knob->GetRectTransform()->anchoredPosition.x, c.isOn ? -10.0f : 10.0f, 1.0f);
    // Six frames were half the time, so the travel takes twelve. Running thirteen in all keeps
    // rounding in the summed frame times from leaving the knob just short of its end.
    engine->RunFrames(7);
    EXPECT_FLOAT_EQ(knob->GetRectTransform()->anchoredPosition.x, c.isOn ? -20.0f : 20.0f);
}

// The fourth case sets both useTextAndColor and useOffIcon while off: the icon is shown and the
// text stays untouched, whereas the third case, without the icon, writes "OFF".
const ToggleCase kToggleCases[] = {
    {"OnWithTextState", true, true, false, false, "ON", true},
    {"OffWithTextState", false, true, false, true, "OFF", true},
    {"TextAndColorWithoutIcon", false, false, true, false, "OFF", true},
    {"OffIconShownWhenOff", false, false, true, true, "", true},
    {"OffIconHiddenWhenOn", true, false, false, true, "", false},
};
INSTANTIATE_TEST_SUITE_P(States, ButtonToggleTest, ::testing::ValuesIn(kToggleCases),
                         kftest::CaseName());

// The knob, track, labels and icon are left unset, so SetState has to skip each missing part, even
// when asked to animate. The state text changes at once, with no frame run.
TEST_F(WidgetTest, ButtonToggleWithoutKnobOnlyChangesItsLabelAndClicksRaiseOnClick) {
    GameObject* root = UIFactory::CreateButton("Toggle", canvas, "")->GetGameObject();
    auto* toggle = root->AddComponent<ButtonToggle>();
    toggle->textState.Reset(UIFactory::CreateText("State", root, "-"));
    toggle->IsUseTextState = true;
    toggle->SetState(true, true);
    EXPECT_EQ(toggle->textState->text, "ON");
    int clicks = 0;
    toggle->OnClick.AddListener([&] { ++clicks; });
    Events().Click(Centre(root));
    EXPECT_EQ(clicks, 1);
}

// ---- hold behaviours ----

struct HoldCase {
    const char* name;
    double seconds;
    double timeScale;
    bool interactable;
    int repeats;
};

// Each case holds the pointer down for a given time and counts the clicks raised before and after
// the release.
class HoldToTriggerTest : public WidgetTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldToTriggerTest, RepeatsTheClickEveryRateTimeWhileHeld) {
    const HoldCase& c = GetParam();
    engine::ui::Button* b = UIFactory::CreateButton("Plus", canvas, "+");
    b->GetGameObject()->AddComponent<HoldToTriggerButton>();
    b->SetInteractable(c.interactable);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    engine->Tick();
    engine::Time::SetTimeScale(c.timeScale);
    const glm::vec2 at = Centre(b->GetGameObject());
    Events().PointerDown(at);
    // Repeats come every 0.15 s of game time. Holding for 0.5 s passes 0.15, 0.30 and 0.45, which
    // makes three; the fourth would need 0.60.
    RunSeconds(c.seconds);
    EXPECT_EQ(clicks, c.repeats);
    Events().PointerUp(at);
    // The further half second is longer than three repeat periods, so a repeat still running after
    // the release would raise the count.
    RunSeconds(0.5);
    EXPECT_EQ(clicks, c.repeats + (c.interactable ? 1 : 0)); // the release's own click, no more repeats
}

// The paused case still expects one click after the release, since an ordinary click does not
// depend on game time. Only the non-interactable button ends with none.
const HoldCase kHoldCases[] = {
    {"HalfASecondGivesThree", 0.5, 1.0, true, 3},
    {"JustUnderTheRateGivesNone", 0.1, 1.0, true, 0},
    {"ExactlyTheRateGivesOne", 0.15, 1.0, true, 1},
    {"PausedGivesNone", 0.5, 0.0, true, 0},
    {"NotInteractableGivesNone", 0.5, 1.0, false, 0},
};
INSTANTIATE_TEST_SUITE_P(Holds, HoldToTriggerTest, ::testing::ValuesIn(kHoldCases),
                         kftest::CaseName());

// Scale follows two conditions together, held and pointer over the button, while mOnHold tracks
// only the first. That is why leaving and coming back grows the button again without a new press.
TEST_F(WidgetTest, HoldToScaleGrowsWhileHeldAndOverTheButtonOnly) {
    engine::ui::Button* b = UIFactory::CreateButton("Big", canvas, "");
    auto* hold = b->GetGameObject()->AddComponent<HoldToScaleButton>();
    engine::Transform& t = b->GetTransform();
    const glm::vec2 at = Centre(b->GetGameObject());
    Events().PointerDown(at);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.2f));
    Events().PointerMove({5, 5}); // off the button: back to size, still held
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(hold->mOnHold);
    Events().PointerMove(at);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.2f));
    Events().PointerUp(at);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));

    Events().PointerDown(at);
    // Disabling must undo the growth itself, because the release comes only later and the button
    // would otherwise return at 1.2.
    b->GetGameObject()->SetActive(false); // disabled while held
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    b->GetGameObject()->SetActive(true);
    // Ends the press in the event system, so the next PointerDown starts from a released pointer.
    Events().PointerUp(at);

    b->SetInteractable(false);
    Events().PointerDown(at);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(hold->mOnHold);
}

// ---- links ----

TEST_F(WidgetTest, ALinkOpensOnlyWebAddressesAndOnlyUnderThePointer) {
    engine::ui::Text* text = UIFactory::CreateText("Terms", canvas, "", 40.0f, {1600, 80});
    text->alignment = engine::ui::TextAnchor::MiddleLeft;
    text->SetRaycastTarget(true); // the label itself takes the click
    text->SetText(R"(Read <link="https://example.org/terms">our terms</link> or <link="file:///etc/passwd">this</link> now)");
    text->GetGameObject()->AddComponent<TextHyperlink>();
    // The cast is unchecked and relies on the test platform having installed the recording opener,
    // which keeps addresses instead of opening them.
    auto& opener = static_cast<engine::RecordingUrlOpener&>(engine::PlatformServices::GetUrlOpener());
    // Layout has to be up to date before pointOf reads it, or the runs would not match the new
    // text.
    engine::ui::Canvas::ForceUpdateCanvases();

    // Finds the first run containing the word and turns its middle from text box to local to
    // screen coordinates. Clicking the middle avoids edge hits. An unknown word records a failure
    // and returns the origin, so the test goes on.
    auto pointOf = [&](const std::string& word) {
        const auto& layout = text->Layout();
        for (const auto& line : layout.lines)
            for (const auto& run : line.runs)
                if (run.text.find(word) != std::string::npos)
                    return text->GetRectTransform()->LocalToScreen(text->BoxToLocal({run.x + run.width / 2, line.top + line.height / 2}));
        ADD_FAILURE() << word;
        return glm::vec2(0.0f);
    };
    engine::LogCapture log;
    Events().Click(pointOf("Read"));
    EXPECT_TRUE(opener.Opened().empty());
    Events().Click(pointOf("our terms"));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.org/terms"});
    Events().Click(pointOf("this"));
    // The count is still the one from the web link, so the refused address was not recorded.
    EXPECT_EQ(opener.Opened().size(), 1u);
    EXPECT_TRUE(log.Contains("link not opened"));
}

// ---- pulse, fit, scroll, flip-book, arrow, frame rate ----

TEST_F(WidgetTest, TheNoticeBadgePulsesForeverWhileEnabledAndStopsWhenDisabled) {
    GameObject* badge = UIFactory::CreateImage("Badge", canvas)->GetGameObject();
    auto* pulse = badge->AddComponent<NotificationEffect>();
    EXPECT_EQ(badge->GetTransform().LocalScale(), glm::vec3(1.0f));
    engine->RunFrames(48); // 0.8 s: at ScaleTo
    EXPECT_NEAR(badge->GetTransform().LocalScale().x, 1.2f, 1e-3f);
    engine->RunFrames(48); // back
    EXPECT_NEAR(badge->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    // Four legs of 48 frames are two full pulses and end at 1.0 again. The extra 24 frames stop
    // half way up the next leg, clearly above 1.05, which a pulse that had ended would not reach.
    engine->RunFrames(48 * 4 + 24);
    EXPECT_GT(badge->GetTransform().LocalScale().x, 1.05f); // still going
    badge->SetActive(false);
    EXPECT_EQ(pulse->mEffect, nullptr);
    // Disabling drops the effect but leaves the scale where it was; it is not put back to 1. The
    // later comparison therefore uses the held value.
    const float held = badge->GetTransform().LocalScale().x;
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalScale().x, held);
}

struct FitCase {
    const char* name;
    const char* sprite; // native size from the sprite table
    glm::vec2 box;
    // Multiplies the scale the image already has, so it is not the final scale.
    float factor;
};

class ImageAutoFitTest : public WidgetTest, public ::testing::WithParamInterface<FitCase> {};

// The image starts at scale 0.5 to show that the factor is multiplied in: for a factor of 2 the
// result is 1.0, not 2.0. One tick both scales the image and removes the component, so it cannot
// scale twice.
TEST_P(ImageAutoFitTest, ScalesOnceToCoverItsRectAndRemovesItself) {
    const FitCase& c = GetParam();
    auto* img = UIFactory::CreateImage("Pic", canvas, c.sprite, engine::ui::Color::White(), c.box);
    // Checked first because an image without a known sprite size is left alone, and the scale
    // checks would then fail for a misleading reason.
    ASSERT_TRUE(img->SpriteSize().has_value()) << c.sprite;
    img->GetTransform().SetLocalScale(glm::vec3(0.5f));
    img->GetGameObject()->AddComponent<ImageAutoFit>();
    engine->Tick();
    EXPECT_NEAR(img->GetTransform().LocalScale().x, 0.5f * c.factor, 1e-4f);
    EXPECT_NEAR(img->GetTransform().LocalScale().z, 0.5f * c.factor, 1e-4f);
    EXPECT_EQ(img->GetGameObject()->GetComponent<ImageAutoFit>(), nullptr);
}

// btn_fight is 320x110, bg_menu 1920x1080, btn_close 140x140.
const FitCase kFitCases[] = {
    {"WideSpriteInASquare", "btn_fight", {110, 110}, 320.0f / 110.0f},
    {"SquareSpriteInAWideBox", "btn_close", {200, 100}, 2.0f},
    {"SameShape", "bg_menu", {960, 540}, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Shapes, ImageAutoFitTest, ::testing::ValuesIn(kFitCases),
                         kftest::CaseName());

TEST_F(WidgetTest, CoverFactorIsNeverBelowOneAndSafeOnDegenerateSizes) {
    EXPECT_FLOAT_EQ(ImageAutoFit::CoverFactor(2.0f, 1.0f), 2.0f); // 200x100 sprite in a 100x100 box
    EXPECT_FLOAT_EQ(ImageAutoFit::CoverFactor(0.5f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(ImageAutoFit::CoverFactor(1.0f, 1.0f), 1.0f);
    // A zero or infinite ratio, as from a side of length zero, falls back to 1, so no zero or
    // infinite scale reaches the transform.
    EXPECT_FLOAT_EQ(ImageAutoFit::CoverFactor(0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ImageAutoFit::CoverFactor(1.0f, std::numeric_limits<float>::infinity()), 1.0f);
}

TEST_F(WidgetTest, ImageAutoFitCanStayAndLeavesAnImageWithoutSizeAlone) {
    auto* img = UIFactory::CreateImage("Unknown", canvas, "no_such_sprite", engine::ui::Color::White(), {100, 50});
    auto* fit = img->GetGameObject()->AddComponent<ImageAutoFit>();
    fit->AutoDestroy = false;
    engine::LogCapture log;
    engine->Tick();
    EXPECT_EQ(img->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(img->GetGameObject()->GetComponent<ImageAutoFit>(), fit);
}

// Speeds are in texture widths and heights per second of game time, and may be negative. Only the
// offset moves; the tiling width of 2 is kept.
TEST_F(WidgetTest, TheScrollingBackgroundMovesItsTextureByGameTime) {
    GameObject* o = UIFactory::CreateRect("Bg", canvas)->GetGameObject();
    auto* raw = o->AddComponent<engine::ui::RawImage>();
    raw->SetUVRect({0.0f, 0.0f, 2.0f, 1.0f});
    auto* scroller = o->AddComponent<ScollerBgUI>();
    scroller->imgBG.Reset(raw);
    scroller->x = 0.3f;
    scroller->y = -0.6f;
    engine->Tick(); // starts
    RunSeconds(1.0);
    EXPECT_NEAR(raw->uvRect.x, 0.3f, 0.01f);
    EXPECT_NEAR(raw->uvRect.y, -0.6f, 0.01f);
    EXPECT_FLOAT_EQ(raw->uvRect.width, 2.0f);
    engine::Time::SetTimeScale(0.0);
    const float x = raw->uvRect.x;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(raw->uvRect.x, x);
}

TEST_F(WidgetTest, ALoopingFlipBookShowsEachPictureForItsSpeed) {
    auto* img = UIFactory::CreateImage("Flip", canvas, "start");
    GameObject* o = img->GetGameObject();
    // The object is inactive while the fields are filled in, because enabling the flip-book
    // already shows the first picture and needs its target and sprites by then.
    o->SetActive(false);
    auto* flip = o->AddComponent<AnimationFrameByFrame>();
    flip->imgTarget.Reset(img);
    flip->arraySprites = {"f0", "f1", "f2"};
    flip->speed = 0.1f;
    flip->isLoop = true;
    o->SetActive(true);
    EXPECT_EQ(img->sprite, "f0");
    engine->Tick();
    flip->PlayAnim();
    std::vector<std::string> shown;
    // At 0.1 s a picture lasts 6 frames, so 30 frames show five. Only changes are recorded. The
    // list begins with f1 because f0 was already up before playing, and the first frame moves on.
    for (int i = 0; i < 30; ++i) {
        engine->Tick();
        if (shown.empty() || shown.back() != img->sprite) shown.push_back(img->sprite);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f1", "f2", "f0", "f1", "f2"}));
    EXPECT_TRUE(flip->isPlay());
    flip->PauseAnim();
    const std::string held = img->sprite;
    engine->RunFrames(12);
    EXPECT_EQ(img->sprite, held);
}

// A finished flip-book keeps its index one past the last picture. PlayAnim alone does not rewind
// it, so it stops on the next frame; ReturnFrameStart has to come first to play again.
TEST_F(WidgetTest, AOnceOnlyFlipBookKeepsItsLastPictureAndReplayingStopsAtOnce) {
    auto* img = UIFactory::CreateImage("Flip", canvas);
    GameObject* o = img->GetGameObject();
    o->SetActive(false);
    auto* flip = o->AddComponent<AnimationFrameByFrame>();
    flip->imgTarget.Reset(img);
    flip->arraySprites = {"f0", "f1", "f2"};
    flip->speed = 0.1f;
    flip->isLoop = false;
    o->SetActive(true);
    flip->PlayAnim();
    engine->RunFrames(30);
    EXPECT_FALSE(flip->isPlay());
    EXPECT_EQ(img->sprite, "f2");
    // Three pictures have indices 0 to 2, so 3 marks the end and must not be used to read
    // arraySprites.
    EXPECT_EQ(flip->mIndexSprite, 3);
    flip->PlayAnim();
    engine->Tick();
    EXPECT_FALSE(flip->isPlay());
    EXPECT_EQ(img->sprite, "f2");
    flip->ReturnFrameStart();
    EXPECT_EQ(img->sprite, "f0");
    flip->PlayAnim();
    engine->Tick();
    EXPECT_EQ(img->sprite, "f1");
}

// Only the height follows the target. The arrow keeps its own x of 3 and z of -1, though the hips
// are at x = 1 and z = 0.
TEST_F(WidgetTest, TheIndicatorArrowRidesAboveItsTarget) {
    GameObject* fighter = GameObject::Create("Fighter");
    GameObject* hips = GameObject::Create("Character1_Hips", fighter);
    hips->GetTransform().SetPosition({1.0f, 1.1f, 0.0f});
    GameObject* arrowObject = GameObject::Create("Arrow");
    arrowObject->GetTransform().SetPosition({3.0f, 2.0f, -1.0f});
    auto* arrow = arrowObject->AddComponent<UpdatePosIndicatorArrow>();
    // The height offset is already set when AddComponent returns, before there is a target.
    EXPECT_FLOAT_EQ(arrow->mBackupPosY, 0.94f);
    engine->Tick();
    EXPECT_EQ(arrowObject->GetTransform().Position(), glm::vec3(3.0f, 2.0f, -1.0f)); // no target: stays
    arrow->Target.Reset(hips);
    fighter->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    engine->Tick();
    const glm::vec3 p = arrowObject->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    // The hips are a child, 1.1 above the fighter, so raising the fighter to 0.5 puts them at 1.6.
    // The arrow adds 0.94 and ends at 2.54.
    EXPECT_NEAR(p.y, 1.6f + 0.94f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, -1.0f);
}

TEST_F(WidgetTest, TheFrameRateReadoutConvergesOnASteadyRate) {
    auto* fps = GameObject::Create("Fps")->AddComponent<FPSDisplay>();
    // The readout is smoothed, so it takes many equal frames to settle: 300 frames of 0.02 s are 6
    // s, long enough for the rounded text to read exactly 20.0 ms.
    for (int i = 0; i < 300; ++i) engine->Tick(1.0 / 50.0);
    EXPECT_EQ(fps->LabelText(), "20.0 ms (50 fps)");
    engine::ui::Text* label = fps->GetGameObject()->Find("[FPSDisplay]/Label")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->text, "20.0 ms (50 fps)");
    // The font size follows the screen height: 1080 * 2 / 80 = 27.
    EXPECT_FLOAT_EQ(label->fontSize, 1080.0f * 2 / 80);
    // A frame time of zero has no rate, so the text is empty and nothing is divided by zero.
    EXPECT_EQ(FPSDisplay::Format(0.0f), "");
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60.0f), "16.7 ms (60 fps)");
}

} // namespace
