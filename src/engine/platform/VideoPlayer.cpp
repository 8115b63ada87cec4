/*
 * Imitates video playback with a clock and a painted card. Prepare paints the whole card, Play
 * starts the clock, and Advance, fed by Update or by the scripted double, moves the time, repaints
 * the bar and calls the end handlers. mTime and Length together decide both the bar's width and
 * the moment the end is reached.
 */
#include "engine/platform/VideoPlayer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "engine/ui/FontCache.h"

namespace engine {

namespace {

const glm::u8vec4 kCard{24, 28, 38, 255};
const glm::u8vec4 kFrame{90, 110, 150, 255};
const glm::u8vec4 kBar{230, 190, 60, 255};
const glm::u8vec4 kTrack{55, 62, 80, 255};

// The right and bottom edges are exclusive, and the rectangle is clipped to the texture.
void Fill(Texture2D& t, int x0, int y0, int x1, int y1, glm::u8vec4 c) {
    for (int y = std::max(0, y0); y < std::min(t.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(t.Width(), x1); ++x) t.SetPixel(x, y, c);
}

// White text blended onto the card, centred on (cx, cy).
void DrawLabel(Texture2D& t, const std::string& text, int pixelSize, int cx, int cy) {
    ui::FontHandle font = ui::FontCache::I().Get(ui::FontCache::kDefaultFace, pixelSize, ui::FontStyle::Bold);
    if (!font) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font.get(), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // A fixed byte order lets the loop read red, green, blue and alpha at offsets 0 to 3.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return;
    const int left = cx - s->w / 2, top = cy - s->h / 2;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since a surface row may be padded beyond its pixels.
        const auto* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int tx = left + x, ty = top + y;
            if (tx < 0 || ty < 0 || tx >= t.Width() || ty >= t.Height()) continue;
            const int a = row[x * 4 + 3];
            if (a == 0) continue;
            const glm::u8vec4 under = t.GetPixel(tx, ty);
            // Weighted by alpha: white at 128 over 24 gives (255 * 128 + 24 * 127) / 255 = 139.
            auto mix = [a](int src, int dst) { return Uint8((src * a + dst * (255 - a)) / 255); };
            t.SetPixel(tx, ty, {mix(row[x * 4], under.r), mix(row[x * 4 + 1], under.g), mix(row[x * 4 + 2], under.b), 255});
        }
    }
    SDL_FreeSurface(s);
}

} // namespace

double VideoPlayer::Length() const {
    const double seconds = PlatformServices::GetSettings().GetFloat("promo.video_seconds", kDefaultClipSeconds);
    // Zero or a negative length falls back to the default, which also keeps DrawCard from dividing
    // by zero.
    return seconds > 0.0 ? seconds : kDefaultClipSeconds;
}

void VideoPlayer::Prepare() {
    mPrepared = true;
    DrawCard(true);
}

void VideoPlayer::Play() {
    // Later draws repaint only the bar, so the full card has to be painted once beforehand. mTime
    // is left alone; Stop is what rewinds it.
    if (!mPrepared) Prepare();
    mPlaying = true;
    DrawCard(false);
}

void VideoPlayer::Stop() {
    mPlaying = false;
    mTime = 0.0;
}

int VideoPlayer::AddLoopPointReached(std::function<void(VideoPlayer&)> handler) {
    // Ids start at 1 and are not reused after a removal.
    mLoopPointReached.emplace_back(++mNextId, std::move(handler));
    return mNextId;
}

void VideoPlayer::RemoveLoopPointReached(int id) {
    std::erase_if(mLoopPointReached, [id](const auto& h) { return h.first == id; });
}

void VideoPlayer::Update() {
    if (!ManualClock()) Advance(Time::UnscaledDeltaTime());
}

void VideoPlayer::Advance(double seconds) {
    if (!mPlaying) return;
    mTime += seconds;
    const double length = Length();
    // The tolerance lets summed frame times that fall a hair short still count as the end.
    if (mTime + 1e-9 < length) {
        DrawCard(false);
        return;
    }
    // Keeps the overshoot: with a length of 5, 4.9 plus 0.3 continues at 0.2. The max absorbs the
    // tiny negative the tolerance can leave.
    if (isLooping) mTime = std::max(0.0, mTime - length);
    else {
        mTime = length;
        mPlaying = false;
    }
    DrawCard(false);
    // Iterates over a copy, so a handler may add or remove handlers; one removed during this round
    // is still called in it.
    const auto handlers = mLoopPointReached;
    for (const auto& [id, handler] : handlers) {
        try {
            handler(*this);
        } catch (const std::exception& e) {
            Log::Error("video player: an end handler failed: ", e.what());
        }
    }
}

void VideoPlayer::DrawCard(bool full) {
    Texture2D* t = targetTexture.get();
    if (!t) return;
    const int w = t->Width(), h = t->Height();
    const int border = std::max(1, std::min(w, h) / 40);
    const int barHeight = std::max(2, h / 20);
    // For 320 by 180 the border is 4, the bar 9 high and its top 159. It spans 12 to 308, so at 2
    // of 5 seconds it is filled up to 12 + 118 = 130.
    const int barTop = h - border * 3 - barHeight;
    if (full) {
        Fill(*t, 0, 0, w, h, kFrame);
        Fill(*t, border, border, w - border, h - border, kCard);
        DrawLabel(*t, kLabel, std::max(8, h / 8), w / 2, h / 2);
    }
    const int left = border * 3, right = w - border * 3;
    const double share = std::clamp(mTime / Length(), 0.0, 1.0);
    const int filled = left + int((right - left) * share);
    Fill(*t, left, barTop, filled, barTop + barHeight, kBar);
    // Repainting the rest as track erases the old bar when a loop or a replay moves the time back.
    Fill(*t, filled, barTop, right, barTop + barHeight, kTrack);
    t->Apply();
}

KF_REGISTER_COMPONENT(VideoPlayer)

} // namespace engine
