#pragma once
// One promotion presented in an image widget: its video playing into a render texture (looping or once),
// or its still image. A record whose media file is missing or does not decode shows nothing, never fails.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Color.h"
#include "services/promo/PromoData.h"

namespace engine {
class AudioSource;
class VideoPlayer;
namespace ui {
class RawImage;
}
} // namespace engine

class VideoHandler {
public:
    engine::ui::Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    VideoHandler(engine::ui::RawImage* holder, std::shared_ptr<PromoData> record, std::function<void()> endCallback,
                 engine::TexturePtr renderTexture);
    ~VideoHandler();
    VideoHandler(const VideoHandler&) = delete;
    VideoHandler& operator=(const VideoHandler&) = delete;

    void SetVolume(float volume);
    bool HasVideo() const;
    bool HasImage() const;
    void ShowImage(bool cache);
    // Waits (on the promotion manager) until the player is prepared, then plays.
    void PlayVideo(bool loop);
    bool IsPlaying() const;
    void Close(bool freePlayer, bool freeAudio, bool freeRenderTexture);
    void OnLoopPointReached();

    const std::shared_ptr<PromoData>& VideoData() const { return mVideoData; }
    const engine::TexturePtr& RenderTexture() const { return mRenderTexture; }

private:
    std::shared_ptr<PromoData> mVideoData;
    engine::Ref<engine::ui::RawImage> mVideoHolder;
    engine::Ref<engine::VideoPlayer> mVideoPlayer;
    engine::Ref<engine::AudioSource> mAudioSource;
    std::function<void()> mEndCallback;
    engine::TexturePtr mRenderTexture;
    int mEndListener = 0;
    // Lets the play routine see that the handler is gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
