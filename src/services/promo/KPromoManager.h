#pragma once
// Cross-promotion: takes the remote list ("kcross_promo"), groups it by location, downloads the media of every
// record into "promo/" in the data folder (only over a local-area network, one file at a time, through a
// temporary file, never a file that is already there) and deletes media no record names any more. It hands a
// random eligible record of a location to a presenter (VideoHandler). It sits in the game root.
//
// Media files are named by a 32-bit FNV-1a hash of the file name (the last part of the address without its
// query, up to its first '.') as a signed decimal, with "mp4" for videos and "api" for images. Media come
// only from addresses whose origin a setting lists under "endpoints"; any other counts as a failed download.
// Only records whose "max_stage" is at most the stored stage ("max_stage", 0 when absent) are shown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "engine/core/Routine.h"
#include "engine/platform/HttpClient.h"
#include "framework/singleton/SingletonMono.h"
#include "services/promo/PromoData.h"

namespace engine::ui {
class RawImage;
}
class VideoHandler;

class KPromoManager : public KFramework::SingletonMono<KPromoManager> {
public:
    static constexpr float ErrorWaitTime = 3.0f;
    static constexpr const char* StageKey = "max_stage";
    static constexpr const char* TempFileName = "promodownload.temp";
    static constexpr const char* VideoExtension = "mp4";
    static constexpr const char* ImageExtension = "api";
    static constexpr const char* MediaFolder = "promo";

    using Record = std::shared_ptr<PromoData>;

    std::optional<std::vector<Record>> allPromoData;
    std::map<std::string, std::vector<Record>> mLocationToPromoDataList;
    engine::RoutineHandle mDownloadThread;
    engine::HttpRequestHandle mWebRequest;
    inline static GameEvent<> EventOnDataChanged{"EventOnDataChanged"};

    // ---- overridable, in this order ----
    virtual bool IsDownloading() const { return mDownloadThread.IsRunning(); }
    virtual bool IsSafeToDownload() const { return true; }
    virtual bool IsSafeToShow() const { return true; }
    virtual bool IsDataReady(const std::string& location) const;
    // The remote list (a JSON array of records); text that does not read gives no list. Always true.
    virtual bool OnReceivePromoData(const std::string& json);

    // A record of the location chosen at random among those shown at the stored stage; none unless ready.
    Record GetPromoDataForLocation(const std::string& location) const;
    // A presenter for such a record in `holder`, or none.
    std::unique_ptr<VideoHandler> PlayVideo(engine::ui::RawImage* holder, const std::string& location,
                                            std::function<void()> endCallback, engine::TexturePtr renderTexture);
    // Nothing in the game calls it: the desktop has no full-screen movie player, so it shows the loading
    // overlay for a frame and calls back.
    void PlayVideoFullscreen(const std::string& location, std::function<void()> callback, float safeStateWaitTime);

    // The media file's name without extension for an address, or none when the address has no file name.
    static std::optional<std::string> MediaName(const std::string& url);
    static int32_t Hash(const std::string& name);
    // The data folder's media folder, ending in "/".
    static std::string MediaFolderPath();
    static int StoredStage();

    static void ResetForTests() { EventOnDataChanged.Clear(); }

private:
    struct Entry {
        Record record;
        const char* extension;
        std::optional<std::string> name;
        std::string url;
    };
    engine::Routine CRDownload(std::vector<Record> list);
    engine::Routine CRFullscreen(Record record, std::function<void()> callback, float safeStateWaitTime);
};
