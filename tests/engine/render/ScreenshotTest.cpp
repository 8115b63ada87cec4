/*
 * Renders a small scene without a window, writes it to a PNG and reads the file back to check its
 * size and colours. The other tests cover a path that cannot be written and a view whose size
 * changes. HeadlessView ties them together: it owns the renderer, draws the frame for a screenshot
 * itself, and makes the Screen size follow the image.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/ShapeRenderer.h"

using namespace engine;

namespace {

using Screenshots = rendertest::RenderTest;

TEST_F(Screenshots, APngIsWrittenAndLoadsBackAtItsSize) {
    struct Case {
        int w, h;
    } cases[] = {{HeadlessView::kDefaultWidth, HeadlessView::kDefaultHeight}, {320, 200}};
    GameObject* cam = GameObject::Create("Cam");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    GameObject::Create("Box")->AddComponent<ShapeRenderer>()->color = {1, 0, 0, 1};
    // Both views draw the one scene built above. The file name holds just the width, so cases need
    // different widths to get separate files.
    for (const Case& c : cases) {
        auto view = HeadlessView::Create(c.w, c.h);
        ASSERT_TRUE(view);
        std::string path = (mTemp / ("shot_" + std::to_string(c.w) + ".png")).string();
        ASSERT_TRUE(view->Screenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        EXPECT_EQ(loaded->w, c.w);
        EXPECT_EQ(loaded->h, c.h);
        // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, which the
        // reads by index below rely on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        auto at = [&](int x, int y) {
            // Rows are stepped by pitch because SDL may pad them beyond four bytes a pixel.
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            return glm::u8vec4(p[0], p[1], p[2], p[3]);
        };
        EXPECT_EQ(at(2, 2), glm::u8vec4(0, 0, 255, 255)) << "background";
        EXPECT_EQ(at(c.w / 2, c.h / 2), glm::u8vec4(255, 0, 0, 255)) << "the box in the middle";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        EXPECT_EQ(Screen::Width(), c.w) << "the frame is laid out for the image size";
    }
}

TEST_F(Screenshots, AnUnwritablePathIsAnError) {
    auto view = HeadlessView::Create(16, 16);
    ASSERT_TRUE(view);
    LogCapture log;
    std::string error;
    // The parent folders do not exist and Screenshot does not create them, so opening the file
    // fails.
    EXPECT_FALSE(view->Screenshot((mTemp / "missing" / "dir" / "x.png").string(), &error));
    EXPECT_NE(error.find("x.png: No such file or directory"), std::string::npos) << "with the system's reason: " << error;
    EXPECT_EQ(log.Lines().size(), 0u) << "the caller that takes the reason reports it, once";
    // Without a place for the reason, the log has it.
    EXPECT_FALSE(view->Screenshot((mTemp / "missing" / "dir" / "x.png").string()));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("screenshot: cannot write"));
}

TEST_F(Screenshots, TheViewCanChangeSize) {
    auto view = HeadlessView::Create(16, 16);
    ASSERT_TRUE(view->Resize(64, 48));
    // The size checks below come after a frame drawn at the new size.
    view->RenderFrame();
    EXPECT_EQ(view->GetRenderer().Width(), 64);
    EXPECT_EQ(Screen::Height(), 48);
}

} // namespace
