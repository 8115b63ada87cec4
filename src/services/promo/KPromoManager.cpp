/*
 * Turns the received JSON into records grouped by location and fetches their media in a coroutine,
 * one request at a time. The groups and the routine share the same record objects, so a path that
 * CRDownload writes is seen at once by IsDataReady and by whoever holds the record. A new list
 * replaces the old one whole and stops its routine before another is started. The presenting calls
 * pick a record through GetPromoDataForLocation and do nothing when it gives none.
 */
#include "services/promo/KPromoManager.h"

#include <charconv>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "framework/ProcessState.h"
#include "framework/ui/CanvasManager.h"
#include "framework/util/JsonHelper.h"
#include "framework/util/Utility.h"
#include "services/promo/VideoHandler.h"

namespace fs = std::filesystem;

KF_REGISTER_RESET(KPromoManager::ResetForTests)

int32_t KPromoManager::Hash(const std::string& name) {
    // The arithmetic is unsigned so that overflow wraps modulo 2^32. An empty name keeps the start
    // value 2166136261, which the final cast turns into -2128831035, so file names can begin with
    // a minus sign. Any change to this function makes files already on disk count as obsolete and
    // be fetched again.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper bits
    // of the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

std::optional<std::string> KPromoManager::MediaName(const std::string& url) {
    std::optional<std::string> file = KFramework::Utility::GetUrlFilename(url);
    if (!file || file->empty()) return std::nullopt;
    // Only the part before the first dot counts: "clip.v2.mp4" is hashed as "clip". Without a dot,
    // find gives npos and substr keeps the whole name.
    return std::to_string(Hash(file->substr(0, file->find('.'))));
}

std::string KPromoManager::MediaFolderPath() { return KFramework::Utility::GetSavePath() + MediaFolder + "/"; }

int KPromoManager::StoredStage() { return engine::PlatformServices::GetPreferences().GetInt(StageKey, 0); }

// One record within the stored stage whose video or image file is on disk is enough to make the
// location ready. With stage 3 stored, a record with max_stage 3 counts and one with 4 does not.
bool KPromoManager::IsDataReady(const std::string& location) const {
    if (!allPromoData) return false;
    auto it = mLocationToPromoDataList.find(location);
    if (it == mLocationToPromoDataList.end()) return false;
    const int stage = StoredStage();
    for (const Record& r : it->second)
        if (r->max_stage <= stage && (r->HasVideoFile() || r->HasImageFile())) return true;
    return false;
}

KPromoManager::Record KPromoManager::GetPromoDataForLocation(const std::string& location) const {
    if (!IsDataReady(location)) return nullptr;
    const int stage = StoredStage();
    std::vector<Record> eligible;
    for (const Record& r : mLocationToPromoDataList.at(location))
        if (r->max_stage <= stage) eligible.push_back(r);
    if (eligible.empty()) return nullptr;
    return eligible[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(eligible.size())))];
}

bool KPromoManager::OnReceivePromoData(const std::string& json) {
    std::optional<std::vector<Record>> list;
    if (!json.empty()) {
        try {
            std::vector<Record> records;
            for (PromoData& d : KFramework::JsonHelper::getJsonArray<PromoData>(json))
                records.push_back(std::make_shared<PromoData>(std::move(d)));
            // Assigned only after every record has been converted, so an exception midway leaves
            // no list rather than half of one.
            list = std::move(records);
        } catch (const std::exception& e) {
            engine::Log::Error("promotion: the list cannot be read (", e.what(), "); no promotions");
        }
    }
    allPromoData = list;
    // The old routine must stop before a new one starts, because both use the same temporary file
    // and the same mWebRequest.
    if (mDownloadThread.IsRunning()) mDownloadThread.Stop();
    mDownloadThread = {};
    if (!list) {
        mLocationToPromoDataList.clear();
        return true;
    }
    // A list that reads but holds no records also comes through here: the groups become empty, the
    // event fires and the routine clears out the stored media.
    std::map<std::string, std::vector<Record>> groups;
    for (const Record& r : *list) groups[r->location].push_back(r);
    mLocationToPromoDataList = std::move(groups);
    mDownloadThread = StartCoroutine(CRDownload(*list));
    // Listeners learn that the list changed, not that media are ready: the routine fills in the
    // paths in later frames.
    EventOnDataChanged.Invoke();
    return true;
}

// The list is taken by value, so the coroutine's frame keeps the records alive across its waits
// even when allPromoData is replaced.
engine::Routine KPromoManager::CRDownload(std::vector<Record> list) {
    const std::string folder = MediaFolderPath();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string temp = folder + TempFileName;
    // A temporary file still here comes from a download that was cut short.
    if (fs::exists(temp, ec)) fs::remove(temp, ec);
    co_await engine::NextFrame();

    std::vector<Entry> entries;
    for (const Record& r : list) {
        // Each record gives two entries, one for each kind of media. An entry without a name,
        // because its address is empty or has no file name, is skipped by the steps below.
        entries.push_back({r, VideoExtension, r->videoUrl.empty() ? std::nullopt : MediaName(r->videoUrl), r->videoUrl});
        entries.push_back({r, ImageExtension, r->imageUrl.empty() ? std::nullopt : MediaName(r->imageUrl), r->imageUrl});
    }

    // Media no entry names any more go at the end.
    std::vector<std::string> obsolete;
    for (const char* extension : {VideoExtension, ImageExtension}) {
        std::set<std::string> named;
        for (const Entry& e : entries)
            if (e.name && std::string(e.extension) == extension) named.insert(*e.name);
        // With the error code given, a folder that cannot be opened yields an empty iteration
        // instead of an exception.
        for (const auto& file : fs::directory_iterator(folder, ec)) {
            if (!file.is_regular_file() || file.path().extension() != std::string(".") + extension) continue;
            // The name read as a number must be the hash of a named entry.
            const std::string stem = file.path().stem().string();
            int32_t number = 0;
            auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
            // The whole stem must be a number that fits in 32 bits. "12a" stops before its end and
            // "99999999999" is out of range, so both files count as obsolete.
            const bool isNumber = error == std::errc() && end == stem.data() + stem.size() && !stem.empty();
            if (!isNumber || !named.count(std::to_string(number))) obsolete.push_back(file.path().string());
        }
        co_await engine::NextFrame();
    }

    engine::Reachability& reach = engine::PlatformServices::GetReachability();
    for (const Record& record : list) {
        // The loop clears mWebRequest after each download, so a valid one here was left by a
        // routine stopped midway. It is waited out before the temporary file is used again.
        if (mWebRequest.IsValid()) {
            const engine::HttpRequestHandle* request = &mWebRequest;
            co_await engine::WaitUntil([request] { return request->IsDone(); });
            mWebRequest = {};
        }
        co_await engine::WaitUntil([this] { return IsSafeToDownload(); });
        for (const Entry& e : entries) {
            if (e.record != record || !e.name) continue;
            engine::Reachability* r = &reach;
            co_await engine::WaitUntil([this, r] { return IsSafeToDownload() && r->IsOnLocalAreaNetwork(); });
            const std::string target = folder + *e.name + "." + e.extension;
            if (fs::exists(target, ec)) continue;
            // The response and the flag are shared with the callback, so a reply that arrives
            // after this routine was stopped still writes into live memory.
            auto result = std::make_shared<engine::HttpResponse>();
            auto done = std::make_shared<bool>(false);
            mWebRequest = engine::PlatformServices::GetHttp().Download(e.url, temp, [result, done](const engine::HttpResponse& response) {
                *result = response;
                *done = true;
            });
            const bool* finished = done.get();
            co_await engine::WaitUntil([finished] { return *finished; });
            mWebRequest = {};
            if (!result->IsSuccess()) {
                engine::Log::Warning("promotion: a ", e.extension, " of '", record->game_name, "' was not downloaded (",
                                     result->error.empty() ? "status " + std::to_string(result->status) : result->error, ")");
                // A failed file is not tried again in this run; after the pause the loop goes on
                // to the next entry.
                co_await engine::WaitRealSeconds(ErrorWaitTime);
                continue;
            }
            co_await engine::NextFrame();
            if (fs::exists(temp, ec)) {
                // The file gets its final name only once it is complete, so the exists check above
                // does not take a partial download for a finished one.
                fs::rename(temp, target, ec);
                if (ec) engine::Log::Error("promotion: cannot move the download to ", target, ": ", ec.message());
            }
        }
        // The paths are set after both media of the record have been handled, whether or not they
        // arrived. This works because HasVideoFile and HasImageFile look on the disk each time.
        for (const Entry& e : entries) {
            if (e.record != record || !e.name) continue;
            const std::string target = folder + *e.name + "." + e.extension;
            if (std::string(e.extension) == VideoExtension) record->VideoFileDownloaded = target;
            else record->ImageFileDownloaded = target;
        }
    }

    for (const std::string& path : obsolete) {
        fs::remove(path, ec);
        co_await engine::NextFrame();
    }
    mDownloadThread = {};
}

std::unique_ptr<VideoHandler> KPromoManager::PlayVideo(engine::ui::RawImage* holder, const std::string& location,
                                                       std::function<void()> endCallback, engine::TexturePtr renderTexture) {
    Record record = GetPromoDataForLocation(location);
    if (!record || !holder) return nullptr;
    return std::make_unique<VideoHandler>(holder, record, std::move(endCallback), std::move(renderTexture));
}

void KPromoManager::PlayVideoFullscreen(const std::string& location, std::function<void()> callback,
                                        float safeStateWaitTime) {
    Record record = GetPromoDataForLocation(location);
    if (!record) return;
    StartCoroutine(CRFullscreen(record, std::move(callback), safeStateWaitTime));
}

engine::Routine KPromoManager::CRFullscreen(Record record, std::function<void()> callback, float safeStateWaitTime) {
    if (safeStateWaitTime > 0.0f && !IsSafeToShow()) co_await engine::WaitUntil([this] { return IsSafeToShow(); });
    // When no wait was asked for, an unsafe state ends the routine here, and the callback is not
    // run.
    if (!IsSafeToShow()) {
        engine::Log::Warning("Current state does not safe to show cross promo");
        co_return;
    }
    KFramework::CanvasManager::ShowSystemLoadingPopup(true);
    engine::Log::Info("promotion: '", record->game_name, "' would play full screen; this platform has no movie player");
    co_await engine::NextFrame();
    KFramework::CanvasManager::ShowSystemLoadingPopup(false);
    if (callback) callback();
}

KF_REGISTER_COMPONENT(KPromoManager)
