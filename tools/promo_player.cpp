// Shows the cross-promotion widget (UI/Promo/PromoPlayer) for people to look at: a loopback server on
// 127.0.0.1 serves a promotion's poster and video; the promotion manager downloads them into a throw-away
// data folder and the widget plays the video placeholder, then ends on the poster:
//   promo_player [output folder]   (default: the current folder; promo_video.png, promo_image.png)
#include <httplib.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ToolOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Template.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "services/promo/KPromoManager.h"
#include "services/promo/KPromoPlayer.h"

namespace {

// A poster: a night sky, a sun and a skyline, as a promoted game's still might look.
std::string PosterPng(const std::string& scratch) {
    // 320x180 keeps the 16:9 shape of the 640x360 that the promotion data declares in main.
    const int w = 320, h = 180;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // The sky is filled one row at a time and brightens downwards: row 0 is (30, 20, 90) and row
    // 179 is (89, 64, 179), so each channel stays within Uint8.
    for (int y = 0; y < h; ++y) {
        const SDL_Rect row{0, y, w, 1};
        SDL_FillRect(s, &row, SDL_MapRGBA(s->format, Uint8(30 + y / 3), Uint8(20 + y / 4), Uint8(90 + y / 2), 255));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The sun is a disc of radius 30 around (230, 70). The test is strict: at y = 70, x =
            // 259 gives 841 < 900 and is painted, while x = 260 gives exactly 900 and is not.
            const int dx = x - 230, dy = y - 70;
            if (dx * dx + dy * dy < 30 * 30) {
                const SDL_Rect dot{x, y, 1, 1};
                SDL_FillRect(s, &dot, SDL_MapRGBA(s->format, 250, 190, 70, 255));
            }
        }
    const int towers[][2] = {{10, 60}, {50, 95}, {95, 45}, {130, 110}, {180, 70}, {225, 90}, {270, 55}};
    for (const auto& t : towers) {
        // SDL's y grows downwards, so a tower starts at h minus its height to stand on the bottom
        // edge: height 60 starts at y = 120. Towers come after the sun because the one at x = 225
        // must cover the sun's lower part.
        const SDL_Rect r{t[0], h - t[1], 36, t[1]};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 15, 15, 35, 255));
    }
    const std::string path = scratch + "/poster.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    // The PNG is read back in binary mode so that no byte is translated. If the file cannot be
    // opened, the result is an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Shot(engine::HeadlessView& view, const std::string& file) { return ToolOutput::WriteShot("promo_player", view, file); }

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = ToolOutput::OutputFolder(argc, argv);
    const std::string scratch = ToolOutput::ScratchFolder("promo_player", "kfight-promo");
    if (scratch.empty()) return 1;
    const std::string poster = PosterPng(scratch);

    httplib::Server server;
    // The handler runs off the main thread and holds the poster by reference, so the string must
    // outlive the listener. It does, as main joins the thread before returning.
    server.Get("/media/poster.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(poster, "image/png"); });
    // The body is just the word "trailer": the download needs some bytes, and the picture comes
    // from the placeholder.
    server.Get("/media/trailer.mp4", [](const httplib::Request&, httplib::Response& res) { res.set_content("trailer", "video/mp4"); });
    // Binding first makes the chosen port known before the origin is built from it. Listening
    // blocks, so it gets its own thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);

    int result = 0;
    {
        // The engine and the view live in this inner block, so both are gone before the server
        // stops and before the scratch folder, which holds the data folder, is deleted.
        engine::Engine engine;
        engine::PlatformServices::InstallTestDoubles(
            engine, scratch + "/data", engine::Json{{"endpoints", {{"promo_media", origin}}}, {"promo", {{"video_seconds", 2}}}});
        // This follows the test doubles because the policy is read from the settings they install,
        // and because the real client must be the one left in place to reach the loopback server.
        engine.SetService<engine::HttpClient>(
            std::make_shared<engine::CurlHttpClient>(engine::HttpPolicy::FromSettings(engine::PlatformServices::GetSettings())));
        engine::LayerSettings::Load();
        engine::Screen::SetSize(1280, 720);
        std::string error;
        auto view = engine::HeadlessView::Create(1280, 720, &error);
        // No early return here: destroying a std::thread that is still joinable ends the process,
        // so a failure only sets the result.
        if (!view) std::fprintf(stderr, "promo_player: %s\n", error.c_str());

        KPromoManager* manager = engine::GameObject::Create("[Game]")->AddComponent<KPromoManager>();
        engine.RunFrames(1);
        manager->OnReceivePromoData(engine::DumpJson(engine::Json::array(
            {{{"game_name", "Skyline Racer"}, {"location", "hub"}, {"max_stage", 0}, {"width", "640"}, {"height", "360"},
              {"videoUrl", origin + "/media/trailer.mp4"}, {"imageUrl", origin + "/media/poster.png"},
              {"promoUrl", "game:org.kfight.skyline"}}})));
        // Ticking drives the manager while the sleep leaves time for the transfer. The loop gives
        // up after 3000 rounds, at least three seconds, and the readiness check below then reports
        // the failure.
        for (int i = 0; i < 3000 && manager->IsDownloading(); ++i) {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The server thread is joined below whatever happens here.
        if (!view) {
            result = 1;
        } else if (!manager->IsDataReady("hub")) {
            std::fprintf(stderr, "promo_player: the promotion's media did not download\n");
            result = 1;
        } else {
            engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas("PromoCanvas", 0);
            auto* bg = engine::ui::UIFactory::CreateImage("Background", canvas->GetGameObject(), "bg_menu",
                                                          engine::ui::Color::White(), {1920, 1080});
            engine::ui::RectTransform::Of(bg->GetGameObject())->Stretch();
            std::vector<engine::TemplateError> errors;
            engine::GameObject* widget = engine::Template::InstantiateResource("UI/Promo/PromoPlayer", canvas->GetGameObject(), &errors);
            // Template errors are printed but do not fail the run by themselves; only a null
            // widget does.
            for (const auto& e : errors) std::fprintf(stderr, "promo_player: %s\n", e.Text().c_str());
            if (!widget) result = 1;
            else {
                engine.RunFrames(30); // the video placeholder plays its first half second
                if (!Shot(*view, (out / "promo_video.png").string())) result = 1;
                // Together with the first 30 frames this makes 180, three seconds at 60 frames a
                // second, against the two set in video_seconds.
                engine.RunFrames(150); // past its end: a single play ends on the poster
                if (!Shot(*view, (out / "promo_image.png").string())) result = 1;
            }
        }
    }
    // Stopping the server lets the listening call return; without it the join would wait forever.
    server.stop();
    listener.join();
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing or changing the exit code.
    std::filesystem::remove_all(scratch, ec);
    return result;
}
