// Cross-promotion over a temporary data folder, a scripted reachability and a cpp-httplib media server on
// 127.0.0.1 at an ephemeral port named in the test's endpoints; nothing else is reached.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../ServicesTestEnv.h"
#include "engine/core/Log.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/Utility.h"
#include "services/promo/KPromoManager.h"
#include "services/promo/KPromoPlayer.h"
#include "services/promo/VideoHandler.h"
#include "support/LoopbackServer.h"

using namespace servicestest;
namespace fs = std::filesystem;

namespace {

// A tiny PNG of one colour.
std::string PngBytes(int w, int h, SDL_Color c) {
    // Draws the picture in memory, saves it as a PNG in a temporary folder and reads the whole
    // file back as bytes. The path goes through disk because IMG_SavePNG writes to a named file,
    // and the read ends before tmp goes out of scope.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    kftest::TempFolder tmp;
    const std::string path = tmp.Path() + "/p.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test gets a media server of its own and a manager whose settings name that server as the
// origin for promo media. A test feeds the manager a list, waits for Downloaded(), then checks the
// files, the requests the server saw and what the manager offers.
class PromoTest : public ServicesEnv {
protected:
    // The order matters. The server starts first because its port is known only then and has to go
    // into the endpoints; the HTTP client is built from the finished settings; the manager comes
    // last, when the client and the reachability it works with are in place, and gets one frame to
    // start.
    void SetUp() override {
        ServicesEnv::SetUp();
        png = PngBytes(8, 4, SDL_Color{200, 40, 40, 255});
        server = std::make_unique<kftest::LoopbackServer>([this](httplib::Server& s, kftest::LoopbackServer& self) {
            // The file name alone picks the answer. The "broken" prefix is tested first, so
            // broken.png gets a 500 and not the picture; another name containing .png gets the 8
            // by 4 picture, and the rest get plain text labelled as a video.
            s.Get(R"(/media/(.*))", [this, &self](const httplib::Request& req, httplib::Response& res) {
                ++self.hits;
                self.Record(req.path);
                const std::string file = req.matches[1];
                if (file.rfind("broken", 0) == 0) res.status = 500;
                else if (file.find(".png") != std::string::npos) res.set_content(png, "image/png");
                else res.set_content("not really a video", "video/mp4");
            });
        });
        // The 5 in video_seconds is the length that the widget tests step across: 4.9 seconds is
        // still inside it and 5.1 is past it.
        MakeEngine(engine::Json{{"endpoints", {{"promo_media", server->Origin()}}}, {"promo", {{"video_seconds", 5}}}});
        engine->SetService<engine::HttpClient>(
            std::make_shared<engine::CurlHttpClient>(engine::HttpPolicy::FromSettings(Settings())));
        // Kept in a member so that a test can switch the network type while a download routine is
        // waiting.
        reach = std::make_shared<engine::ScriptedReachability>();
        engine->SetService<engine::Reachability>(reach);
        manager = engine::GameObject::Create("[Game]")->AddComponent<KPromoManager>();
        Frames(1);
    }
    std::string Media(const std::string& file) const { return server->Url("/media/" + file); }
    // Builds one promotion as JSON text. Width and height are strings, as PromoData holds them,
    // and the default stage of 0 lets a record show without any stored stage.
    std::string Record(const std::string& location, const std::string& video, const std::string& image,
                       const std::string& promo = "game:org.other.game", int stage = 0, const std::string& name = "Other") {
        return engine::DumpJson(engine::Json{{"game_name", name}, {"location", location}, {"max_stage", stage},
                                             {"width", "64"}, {"height", "36"}, {"videoUrl", video},
                                             {"imageUrl", image}, {"promoUrl", promo}});
    }
    // Joins finished JSON objects into an array. Only the first goes without a comma before it,
    // and no records at all give "[]".
    static std::string List(const std::vector<std::string>& records) {
        std::string out = "[";
        for (size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + records[i];
        return out + "]";
    }
    bool PumpUntil(const std::function<bool()>& done) { return kftest::PumpUntil(*engine, done); }
    // True means only that the manager has stopped working through its list, not that the files
    // arrived: a failed download also ends this way, so tests check the files or IsDataReady
    // afterwards.
    bool Downloaded() { return PumpUntil([&] { return !manager->IsDownloading(); }); }
    std::string Folder() const { return KPromoManager::MediaFolderPath(); }
    // The expected place of a downloaded file: the folder, the hashed name and an extension, "api"
    // for images and "mp4" for videos. The optional is dereferenced unchecked, so the address must
    // contain a slash with a name after it.
    std::string MediaFile(const std::string& url, const char* extension) const {
        return Folder() + *KPromoManager::MediaName(url) + "." + extension;
    }

    // The server's handler reads this through the captured fixture. Members are destroyed in
    // reverse order, so declaring it before the server keeps the bytes alive until the server is
    // gone.
    std::string png;
    std::unique_ptr<kftest::LoopbackServer> server;
    std::shared_ptr<engine::ScriptedReachability> reach;
    // Borrowed: the component belongs to its game object.
    KPromoManager* manager = nullptr;
};

TEST(PromoNames, AreTheSignedHashOfTheNameUpToItsFirstDot) {
    // The name is what follows the last slash, cut at its first dot. For clip.mp4?v=2 that leaves
    // clip, so the query never reaches the hash, and clip.final.mp4 gives the same name as
    // clip.mp4.
    EXPECT_EQ(KPromoManager::MediaName("https://cdn.example/a/clip.mp4?v=2"), std::to_string(KPromoManager::Hash("clip")));
    EXPECT_EQ(KPromoManager::MediaName("https://cdn.example/a/clip.final.mp4"), std::to_string(KPromoManager::Hash("clip")));
    EXPECT_EQ(KPromoManager::MediaName("https://cdn.example/a/noext"), std::to_string(KPromoManager::Hash("noext")));
    // Without a slash, or with nothing after the last one, there is no name at all; the caller
    // gets nullopt and not the hash of an empty text.
    EXPECT_EQ(KPromoManager::MediaName("no-slash"), std::nullopt);
    EXPECT_EQ(KPromoManager::MediaName("https://cdn.example/dir/"), std::nullopt);
    // FNV-1a of "a" is 0xE40C292C, negative as a signed 32-bit number.
    EXPECT_EQ(KPromoManager::Hash("a"), static_cast<int32_t>(0xE40C292Cu));
    // The sign shows in the file name: read as signed, the value is -468965076, so the decimal
    // text starts with a minus. An unsigned hash would look for other files than the ones already
    // stored.
    EXPECT_LT(KPromoManager::Hash("a"), 0);
}

TEST_F(PromoTest, RecordsGroupByLocationAndASeededPickShowsBoth) {
    // Three records in two locations must give two groups, with the two "hub" records kept
    // together in one of them.
    manager->OnReceivePromoData(List({Record("hub", "", Media("one.png"), "link:https://one.example", 0, "One"),
                                      Record("hub", "", Media("two.png"), "link:https://two.example", 0, "Two"),
                                      Record("win", "", Media("three.png"))}));
    ASSERT_TRUE(Downloaded());
    ASSERT_EQ(manager->mLocationToPromoDataList.size(), 2u);
    EXPECT_EQ(manager->mLocationToPromoDataList["hub"].size(), 2u);
    EXPECT_EQ(manager->mLocationToPromoDataList["hub"][0]->game_name, "One") << "list order within a location";
    // The fixed seed makes the 40 picks the same on each run, so the check below cannot fail by
    // chance. The set drops repeats and leaves just the names that came up.
    engine->GetRandom().Seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) seen.insert(manager->GetPromoDataForLocation("hub")->game_name);
    EXPECT_EQ(seen, (std::set<std::string>{"One", "Two"}));
    // A location without records gives a null pointer, so callers have to test the result before
    // using it.
    EXPECT_EQ(manager->GetPromoDataForLocation("nowhere"), nullptr);
}

TEST_F(PromoTest, AnImageOnlyRecordDownloadsOnlyItsImageAndPresentsIt) {
    manager->OnReceivePromoData(List({Record("hub", "", Media("poster.png"))}));
    ASSERT_TRUE(Downloaded());
    // Comparing the whole list of requests, not just looking for the image, proves that no request
    // was made for the absent video.
    EXPECT_EQ(server->Bodies(), std::vector<std::string>{"/media/poster.png"});
    auto record = manager->mLocationToPromoDataList["hub"][0];
    // An empty path marks a medium that the record never had. A download that failed is different:
    // it leaves a path without a file.
    EXPECT_TRUE(record->VideoFileDownloaded.empty());
    EXPECT_EQ(record->ImageFileDownloaded, MediaFile(Media("poster.png"), "api"));
    EXPECT_TRUE(manager->IsDataReady("hub"));
    auto* holder = engine::GameObject::Create("Holder")->AddComponent<engine::ui::RawImage>();
    auto handler = manager->PlayVideo(holder, "hub", nullptr, nullptr);
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->HasVideo());
    EXPECT_TRUE(handler->HasImage());
    // The texture is filled by this call, so the holder is checked only after it.
    handler->ShowImage(true);
    ASSERT_NE(holder->runtimeTexture, nullptr) << "the .api file decodes by its content";
    // The width of 8 and the red pixel match the picture the server sent, so this is the
    // downloaded image and not a blank texture.
    EXPECT_EQ(holder->runtimeTexture->Width(), 8);
    EXPECT_EQ(holder->runtimeTexture->GetPixel(0, 0), (glm::u8vec4{200, 40, 40, 255}));
}

TEST_F(PromoTest, AVideoAddressWithAQueryIsStoredUnderTheHashOfItsName) {
    manager->OnReceivePromoData(List({Record("hub", Media("clip.mp4?v=2"), "")}));
    ASSERT_TRUE(Downloaded());
    const std::string expected = Folder() + std::to_string(KPromoManager::Hash("clip")) + ".mp4";
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_EQ(manager->mLocationToPromoDataList["hub"][0]->VideoFileDownloaded, expected);
    // The temporary file of a download must not stay behind in the media folder once the work is
    // done.
    EXPECT_FALSE(fs::exists(Folder() + KPromoManager::TempFileName));
}

TEST_F(PromoTest, ADroppedRecordsMediaAreDeletedAtTheEndAndNothingOutsideTheFolderIsTouched) {
    // Two records share one location here, so that dropping the first later leaves the location
    // itself in use.
    manager->OnReceivePromoData(List({Record("hub", Media("old.mp4"), Media("old.png")), Record("hub", "", Media("kept.png"))}));
    ASSERT_TRUE(Downloaded());
    const std::string oldVideo = MediaFile(Media("old.mp4"), "mp4"), oldImage = MediaFile(Media("old.png"), "api");
    ASSERT_TRUE(fs::exists(oldVideo) && fs::exists(oldImage));
    // Files that look like media but live elsewhere in the data folder, and a stranger in the folder itself.
    const std::string dataFolder = KFramework::Utility::GetSavePath();
    std::ofstream(dataFolder + "12345.mp4") << "x";
    std::ofstream(dataFolder + "save.api") << "x";
    std::ofstream(Folder() + "notes.txt") << "x";
    // 999.api has a media extension but belongs to no record, so the cleanup takes it. notes.txt
    // lies in the same folder and stays, because it does not look like media.
    std::ofstream(Folder() + "999.api") << "x";

    // The second list leaves out the old record. Its files go only at the end of the new run, so
    // the checks wait for Downloaded() first.
    manager->OnReceivePromoData(List({Record("hub", "", Media("kept.png"))}));
    ASSERT_TRUE(Downloaded());
    EXPECT_FALSE(fs::exists(oldVideo));
    EXPECT_FALSE(fs::exists(oldImage));
    EXPECT_FALSE(fs::exists(Folder() + "999.api"));
    EXPECT_TRUE(fs::exists(MediaFile(Media("kept.png"), "api")));
    EXPECT_TRUE(fs::exists(dataFolder + "12345.mp4"));
    EXPECT_TRUE(fs::exists(dataFolder + "save.api"));
    EXPECT_TRUE(fs::exists(Folder() + "notes.txt"));
}

TEST_F(PromoTest, OnACarrierNetworkNothingDownloadsAndNothingIsReady) {
    // Set before the list arrives, so the routine meets the carrier network at its first check.
    reach->SetReachability(engine::eNetworkReachability::ReachableViaCarrierDataNetwork);
    manager->OnReceivePromoData(List({Record("hub", Media("clip.mp4"), Media("poster.png"))}));
    // Nothing signals that a download was held back, so the test runs a fixed 120 frames and then
    // counts the requests.
    engine->RunFrames(120);
    EXPECT_EQ(server->hits, 0);
    EXPECT_TRUE(manager->IsDownloading()) << "it waits for a local-area network";
    EXPECT_FALSE(manager->IsDataReady("hub"));
    // The waiting routine notices the change by itself. The list is not sent again, and its video
    // and image then make the two requests expected below.
    reach->SetReachability(engine::eNetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(server->hits, 2);
}

TEST_F(PromoTest, ARecordForALaterStageIsNeverShown) {
    // max_stage works as the lowest stored stage that may see the record. Here it is 1 while no
    // stage is stored, so the record stays hidden although its image has been downloaded.
    manager->OnReceivePromoData(List({Record("hub", "", Media("poster.png"), "game:x", 1)}));
    ASSERT_TRUE(Downloaded());
    EXPECT_FALSE(manager->IsDataReady("hub"));
    EXPECT_EQ(manager->GetPromoDataForLocation("hub"), nullptr);
    // The stage is read at each question, so the new value counts at once, without a new list or
    // another download.
    Prefs().SetInt(KPromoManager::StageKey, 1);
    EXPECT_TRUE(manager->IsDataReady("hub")) << "the stored stage lets it through";
}

TEST_F(PromoTest, MediaAlreadyOnDiskAreNotFetchedAgain) {
    const std::string list = List({Record("hub", Media("clip.mp4"), Media("poster.png"))});
    manager->OnReceivePromoData(list);
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(server->hits, 2);
    // The same list runs again in full, but both files are found under their hashed names. The
    // count of 2 from the first run must therefore not move.
    manager->OnReceivePromoData(list);
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(server->hits, 2);
    EXPECT_TRUE(manager->IsDataReady("hub"));
}

TEST_F(PromoTest, AFailedDownloadWaitsThreeSecondsAndStillSetsThePathsButNothingIsReady) {
    // The broken record comes first, so the request after it shows both that the routine goes on
    // to the next record and how long it waited before doing so.
    manager->OnReceivePromoData(List({Record("hub", "", Media("broken.png")), Record("win", "", Media("poster.png"))}));
    ASSERT_TRUE(PumpUntil([&] { return server->hits == 1; }));
    // Unscaled time is used so that the game's time scale cannot stretch or shorten the measured
    // wait. The 0.05 seconds below allow for times that are only taken at frame steps.
    const double failedAt = engine->GetTime().unscaledTime;
    ASSERT_TRUE(PumpUntil([&] { return server->hits == 2; }));
    EXPECT_GE(engine->GetTime().unscaledTime - failedAt, KPromoManager::ErrorWaitTime - 0.05);
    ASSERT_TRUE(Downloaded());
    // The path is filled in even after a failure, so a non-empty path is no proof of a file.
    // HasImageFile and IsDataReady look at the disk, and code that needs the picture should ask
    // them.
    auto broken = manager->mLocationToPromoDataList["hub"][0];
    EXPECT_FALSE(broken->ImageFileDownloaded.empty()) << "the path is set";
    EXPECT_FALSE(broken->HasImageFile());
    EXPECT_FALSE(manager->IsDataReady("hub")) << "a path counts only when its file exists";
    EXPECT_TRUE(manager->IsDataReady("win"));
}

TEST_F(PromoTest, AnAddressOutsideTheListedOriginsIsAFailedDownload) {
    const std::string away = "http://localhost:" + std::to_string(server->port) + "/media/poster.png";
    manager->OnReceivePromoData(List({Record("hub", "", away)}));
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(server->hits, 0);
    EXPECT_FALSE(manager->IsDataReady("hub"));
}

TEST_F(PromoTest, ANewListStopsTheOldRoutine) {
    // The carrier network holds the first routine in its wait, so it is certain to be running
    // still when the second list arrives.
    reach->SetReachability(engine::eNetworkReachability::ReachableViaCarrierDataNetwork);
    manager->OnReceivePromoData(List({Record("hub", "", Media("first.png"))}));
    engine->RunFrames(5);
    // A copy of the handle, because the second list puts a new routine in mDownloadThread and the
    // old one could no longer be asked.
    const engine::RoutineHandle first = manager->mDownloadThread;
    ASSERT_TRUE(first.IsRunning());
    manager->OnReceivePromoData(List({Record("win", "", Media("second.png"))}));
    // No frame runs between the call and this check: the old routine is stopped inside
    // OnReceivePromoData itself.
    EXPECT_FALSE(first.IsRunning());
    reach->SetReachability(engine::eNetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(server->Bodies(), std::vector<std::string>{"/media/second.png"});
    // count is used because operator[] would insert the missing key. The groups are built anew for
    // each list, so the old location is gone and not just empty.
    EXPECT_EQ(manager->mLocationToPromoDataList.count("hub"), 0u);
}

TEST_F(PromoTest, UnreadableListsLeaveNoPromotions) {
    manager->OnReceivePromoData(List({Record("hub", "", Media("poster.png"))}));
    ASSERT_TRUE(Downloaded());
    // Starts capturing before the bad list is handed over, since the message is logged during that
    // call.
    engine::LogCapture log;
    // A number where text is expected makes the whole list unreadable and also drops the
    // promotions loaded before it. The call still returns true, so the result shows up in
    // allPromoData and the log, not in the return value.
    EXPECT_TRUE(manager->OnReceivePromoData("[{\"location\": 5}]"));
    EXPECT_FALSE(manager->allPromoData.has_value());
    EXPECT_FALSE(manager->IsDataReady("hub"));
    EXPECT_TRUE(log.Contains("the list cannot be read"));
    EXPECT_TRUE(manager->OnReceivePromoData(""));
    EXPECT_FALSE(manager->IsDataReady("hub"));
}

TEST_F(PromoTest, RenderSizesMustBeWholeNumbersFromOneTo4096) {
    struct Case {
        const char* width;
        bool texture;
    };
    // The height stays at a valid 36, so the width alone decides. The cases are no number, one
    // below the lowest size, far above the highest, the upper limit itself and an ordinary size.
    for (Case c : {Case{"abc", false}, Case{"0", false}, Case{"99999", false}, Case{"4096", true}, Case{"64", true}}) {
        PromoData d;
        d.width = c.width;
        d.height = "36";
        EXPECT_EQ(d.VideoSize().has_value(), c.texture) << c.width;
    }
    // Written out by hand because Record() always sets the width to 64.
    manager->OnReceivePromoData("[" + engine::DumpJson(engine::Json{{"location", "hub"}, {"width", "abc"}, {"height", "36"},
                                                                    {"videoUrl", Media("clip.mp4")}, {"imageUrl", ""},
                                                                    {"promoUrl", ""}}) + "]");
    ASSERT_TRUE(Downloaded());
    auto* holder = engine::GameObject::Create("Holder")->AddComponent<engine::ui::RawImage>();
    auto handler = manager->PlayVideo(holder, "hub", nullptr, nullptr);
    ASSERT_NE(handler, nullptr);
    // A bad size costs only the render texture. The video stays available, so callers must expect
    // a handler that has a video but no texture.
    EXPECT_TRUE(handler->HasVideo());
    EXPECT_EQ(handler->RenderTexture(), nullptr);
    EXPECT_EQ(holder->runtimeTexture, nullptr);
}

// ---- the widget -------------------------------------------------------------------------------------------

class PromoPlayerTest : public PromoTest {
protected:
    // Builds a complete but inactive widget. Inactive matters: the player starts by itself when
    // its object is switched on, so the location, loop flag and texture size must be set before
    // the test calls SetActive(true).
    KPromoPlayer* MakePlayer(const std::string& location, bool loop = false) {
        engine::GameObject* go = engine::GameObject::Create("Promo");
        go->SetActive(false);
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::RawImage>();
        go->AddComponent<engine::ui::Button>();
        // The scripted player moves only when a test calls Step, so playing time does not depend
        // on the speed of the machine.
        go->AddComponent<engine::ScriptedVideoPlayer>();
        KPromoPlayer* player = go->AddComponent<KPromoPlayer>();
        player->location = location;
        player->autoPlay = true;
        player->loop = loop;
        player->cacheRenderTextureSize = {64, 36};
        return player;
    }
    void StartAttribution() { attribution->Start("key", "org.kfight.game", {}); }
};

TEST_F(PromoPlayerTest, AVideoPlaysItsCardThenEndsOnTheImage) {
    manager->OnReceivePromoData(List({Record("hub", Media("clip.mp4"), Media("poster.png"), "game:org.other.game")}));
    ASSERT_TRUE(Downloaded());
    StartAttribution();
    KPromoPlayer* player = MakePlayer("hub");
    player->GetGameObject()->SetActive(true);
    Frames(2);
    auto* image = player->GetGameObject()->GetComponent<engine::ui::RawImage>();
    auto* video = player->GetGameObject()->GetComponent<engine::ScriptedVideoPlayer>();
    ASSERT_TRUE(image->Enabled());
    ASSERT_TRUE(video->IsPlaying());
    ASSERT_NE(image->runtimeTexture, nullptr);
    // The width tells which texture is showing: 64 is the video's render texture and 8 is the
    // downloaded picture.
    EXPECT_EQ(image->runtimeTexture->Width(), 64) << "the cached render size";
    ASSERT_EQ(attribution->calls.size(), 1u);
    EXPECT_EQ(attribution->calls[0].what, "impression");
    // The reported name is the promo address without its "game:" prefix, and the campaign is the
    // location where the card was shown.
    EXPECT_EQ(attribution->calls[0].name, "org.other.game");
    EXPECT_EQ(attribution->calls[0].campaign, "hub");
    video->Step(4.9);
    EXPECT_TRUE(video->IsPlaying());
    // 4.9 and 0.2 make 5.1 seconds, just past the 5-second video, so the end falls inside this
    // step.
    video->Step(0.2);
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(image->runtimeTexture->Width(), 8) << "a single play ends on the image";
}

TEST_F(PromoPlayerTest, ALoopingVideoKeepsPlaying) {
    manager->OnReceivePromoData(List({Record("hub", Media("clip.mp4"), Media("poster.png"))}));
    ASSERT_TRUE(Downloaded());
    KPromoPlayer* player = MakePlayer("hub", true);
    player->GetGameObject()->SetActive(true);
    Frames(2);
    auto* video = player->GetGameObject()->GetComponent<engine::ScriptedVideoPlayer>();
    // Twelve seconds pass the end of the 5-second video twice, so the loop has to restart more
    // than once.
    video->Step(12.0);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(player->GetGameObject()->GetComponent<engine::ui::RawImage>()->runtimeTexture->Width(), 64);
}

TEST_F(PromoPlayerTest, TapsOpenTheLinkOrTheStoreAndRefuseOtherSchemes) {
    // One record for each outcome of a tap: a web link, a store page and a link whose scheme is
    // refused. Separate locations let each widget pick exactly one of them.
    manager->OnReceivePromoData(List({Record("a", "", Media("a.png"), "link:https://promo.example/page"),
                                      Record("b", "", Media("b.png"), "game:org.other.game"),
                                      Record("c", "", Media("c.png"), "link:file:///etc/passwd")}));
    ASSERT_TRUE(Downloaded());
    StartAttribution();
    // The cast to a reference throws if the installed opener is not the recording one, so the test
    // cannot go on with an opener that would really open pages.
    auto& opener = dynamic_cast<engine::RecordingUrlOpener&>(engine::PlatformServices::GetUrlOpener());
    KPromoPlayer* a = MakePlayer("a");
    KPromoPlayer* b = MakePlayer("b");
    KPromoPlayer* c = MakePlayer("c");
    a->OnClicked(); // before any show: nothing
    EXPECT_TRUE(opener.Opened().empty());
    for (KPromoPlayer* p : {a, b, c}) p->GetGameObject()->SetActive(true);
    Frames(1);
    // The first tap goes through the button to prove that it is wired to the widget; the other two
    // call the handler directly.
    a->GetGameObject()->GetComponent<engine::ui::Button>()->Press();
    b->OnClicked();
    engine::LogCapture log;
    c->OnClicked();
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://promo.example/page"});
    // The "link:" prefix alone is not enough. The address behind it is checked too, and the file
    // address ends up among the refused ones with a log line.
    EXPECT_EQ(opener.Refused().size(), 1u);
    EXPECT_TRUE(log.Contains("the link was not opened"));
    std::vector<std::string> stores;
    // Showing the widgets also adds impressions to the calls, so only the store openings are
    // collected. Just the "game:" record may produce one.
    for (const auto& call : attribution->calls)
        if (call.what == "open_store") stores.push_back(call.name + "@" + call.campaign);
    EXPECT_EQ(stores, std::vector<std::string>{"org.other.game@b"});
}

TEST_F(PromoPlayerTest, WithoutAReadyPromotionTheWidgetStaysHiddenAndReportsNothing) {
    // Started so that an empty call list at the end means that the widget reported nothing, not
    // that reporting had yet to begin.
    StartAttribution();
    KPromoPlayer* player = MakePlayer("hub");
    player->GetGameObject()->SetActive(true);
    Frames(1);
    // The object stays active; it is the image component that is switched off.
    EXPECT_FALSE(player->GetGameObject()->GetComponent<engine::ui::RawImage>()->Enabled());
    EXPECT_EQ(player->Handler(), nullptr);
    EXPECT_TRUE(attribution->calls.empty());
}

TEST_F(PromoPlayerTest, AMissingOrUndecodableFileShowsNothing) {
    manager->OnReceivePromoData(List({Record("hub", "", Media("poster.png"))}));
    ASSERT_TRUE(Downloaded());
    auto record = manager->mLocationToPromoDataList["hub"][0];
    // The file still exists, so the promotion counts as ready and the widget tries to show it. The
    // failure comes only when the content is decoded, and it must leave the texture empty.
    std::ofstream(record->ImageFileDownloaded, std::ios::trunc) << "not an image";
    KPromoPlayer* player = MakePlayer("hub");
    player->cacheRenderTextureSize = {0, 0}; // no blank render texture either
    player->GetGameObject()->SetActive(true);
    Frames(1);
    auto* image = player->GetGameObject()->GetComponent<engine::ui::RawImage>();
    EXPECT_EQ(image->runtimeTexture, nullptr);
    fs::remove(record->ImageFileDownloaded);
    // Switching the object off and on makes the widget ask for a promotion again, this time with
    // the file gone.
    player->GetGameObject()->SetActive(false);
    player->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(image->Enabled()) << "no file: nothing ready, nothing shown";
}

TEST_F(PromoPlayerTest, StoppingFreesThePlayerAndTheTexture) {
    manager->OnReceivePromoData(List({Record("hub", Media("clip.mp4"), "")}));
    ASSERT_TRUE(Downloaded());
    KPromoPlayer* player = MakePlayer("hub");
    player->GetGameObject()->SetActive(true);
    Frames(1);
    player->GetGameObject()->SetActive(false);
    // One frame is given after switching off before the checks, so that the removal of the player
    // component can finish.
    Frames(1);
    // Asking for the base type finds any kind of video player, so null means that none is left on
    // the object.
    EXPECT_EQ(player->GetGameObject()->GetComponent<engine::VideoPlayer>(), nullptr);
    EXPECT_EQ(player->GetGameObject()->GetComponent<engine::ui::RawImage>()->runtimeTexture, nullptr);
}

} // namespace
