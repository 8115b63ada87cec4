/*
 * Presents one promotion record in a RawImage. The constructor finds or adds the player and audio
 * source on the holder's object and begins preparing the video; PlayVideo then starts a routine
 * that waits for that preparation. Close stops playback and lets go of everything, so the handler
 * is of no use afterwards. Callbacks that can outlive the handler hold a weak pointer to mAlive
 * and check it first.
 */
#include "services/promo/VideoHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/RawImage.h"
#include "services/promo/KPromoManager.h"

VideoHandler::VideoHandler(engine::ui::RawImage* holder, std::shared_ptr<PromoData> record,
                           std::function<void()> endCallback, engine::TexturePtr renderTexture)
    : mVideoData(std::move(record)), mVideoHolder(holder), mEndCallback(std::move(endCallback)),
      mRenderTexture(std::move(renderTexture)) {
    if (!holder || !mVideoData) return;
    if (mVideoData->HasVideoFile()) {
        engine::GameObject* object = holder->GetGameObject();
        // Components already on the object are reused, such as those an earlier handler left
        // behind by closing without freeing them.
        engine::VideoPlayer* player = object->GetComponent<engine::VideoPlayer>();
        if (!player) player = object->AddComponent<engine::VideoPlayer>();
        mVideoPlayer = player;
        std::weak_ptr<bool> alive = mAlive;
        // The player belongs to the holder's object and can outlive this handler. Once mAlive is
        // released the lock fails, and `this` is not touched.
        mEndListener = player->AddLoopPointReached([this, alive](engine::VideoPlayer&) {
            if (alive.lock()) OnLoopPointReached();
        });
        engine::AudioSource* audio = object->GetComponent<engine::AudioSource>();
        if (!audio) audio = object->AddComponent<engine::AudioSource>();
        mAudioSource = audio;
        player->url = mVideoData->VideoFileDownloaded;
        player->audioOutput = audio;
        // A texture passed in takes precedence over the record's size. Otherwise "640" and "360"
        // give a 640 by 360 target, and a size that does not parse leaves the target empty.
        if (!mRenderTexture)
            if (auto size = mVideoData->VideoSize()) {
                mRenderTexture = std::make_shared<engine::Texture2D>(size->first, size->second);
                mRenderTexture->name = "promo video";
            }
        player->targetTexture = mRenderTexture;
        player->Prepare();
    }
    // The holder's texture is set even when there is none to show, which removes the picture of an
    // earlier promotion.
    if (mRenderTexture) holder->SetTexture(mRenderTexture);
    else holder->SetTexture(engine::TexturePtr());
}

VideoHandler::~VideoHandler() {
    // Only the listener is removed here; stopping playback and destroying the components is left
    // to Close.
    if (engine::VideoPlayer* player = mVideoPlayer.Get(); player && mEndListener) player->RemoveLoopPointReached(mEndListener);
}

void VideoHandler::SetVolume(float volume) {
    if (engine::AudioSource* audio = mAudioSource.Get()) audio->volume = volume;
}

bool VideoHandler::HasVideo() const { return mVideoData && mVideoData->HasVideoFile() && mVideoPlayer.Get(); }

bool VideoHandler::HasImage() const { return mVideoData && mVideoData->HasImageFile(); }

void VideoHandler::ShowImage(bool cache) {
    engine::ui::RawImage* holder = mVideoHolder.Get();
    if (!holder || !mVideoData) return;
    engine::TexturePtr image = mVideoData->GetImageTexture(cache);
    // If the image cannot be decoded, the holder keeps the texture it has.
    if (image) holder->SetTexture(image);
}

namespace {
engine::Routine CRPlayWhenPrepared(engine::Ref<engine::VideoPlayer> player, std::weak_ptr<bool> alive, bool loop) {
    // The handles are kept by the routine's frame; the wait looks only through a plain pointer to them.
    const engine::Ref<engine::VideoPlayer>* p = &player;
    // A player that has gone also ends the wait; otherwise the routine would wait for a
    // preparation that can no longer finish.
    co_await engine::WaitUntil([p] { return !p->Get() || p->Get()->IsPrepared(); });
    // The handler may have been destroyed during the wait, and the video must not start after
    // that.
    if (!alive.lock()) co_return;
    if (engine::VideoPlayer* v = player.Get()) {
        v->isLooping = loop;
        v->Play();
    }
}
} // namespace

void VideoHandler::PlayVideo(bool loop) {
    engine::VideoPlayer* player = mVideoPlayer.Get();
    if (!player) return;
    // The manager hosts the routine, so without one the video is not started.
    if (KPromoManager* manager = KPromoManager::I()) manager->StartCoroutine(CRPlayWhenPrepared(mVideoPlayer, mAlive, loop));
}

bool VideoHandler::IsPlaying() const {
    const engine::VideoPlayer* player = mVideoPlayer.Get();
    return player && player->IsPlaying();
}

void VideoHandler::Close(bool freePlayer, bool freeAudio, bool freeRenderTexture) {
    if (engine::VideoPlayer* player = mVideoPlayer.Get()) {
        player->Stop();
        if (mEndListener) player->RemoveLoopPointReached(mEndListener);
        // Zero marks the listener as removed, so neither a second Close nor the destructor removes
        // it again.
        mEndListener = 0;
        if (freePlayer) engine::Engine::I().Destroy(player);
    }
    if (engine::AudioSource* audio = mAudioSource.Get()) {
        audio->Stop();
        if (freeAudio) engine::Engine::I().Destroy(audio);
    }
    if (freeRenderTexture) {
        // The holder is cleared only if it still shows this texture; an image set by ShowImage
        // stays.
        if (engine::ui::RawImage* holder = mVideoHolder.Get(); holder && holder->runtimeTexture == mRenderTexture)
            holder->SetTexture(engine::TexturePtr());
        mRenderTexture.reset();
    }
    // Dropping the callback and the record makes HasVideo and HasImage false and releases whatever
    // the callback captured.
    mEndCallback = nullptr;
    mVideoData.reset();
    mVideoHolder.Reset();
    mVideoPlayer.Reset();
    mAudioSource.Reset();
}

void VideoHandler::OnLoopPointReached() {
    if (mEndCallback) mEndCallback();
}
