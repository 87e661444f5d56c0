// What filling the window costs the renderer: frames with nothing drawn
// (the clear and the swap), with a window-sized opaque picture alone, and
// with a 784 x 596 page drawn over that picture (stored 596 x 784 and
// turned a quarter, as the trophies page is): at half alpha (its fade-in),
// at full alpha with a few translucent texels (blended still), and from an
// all-opaque texture (drawn without blending). Every quad goes through the
// game's one sprite path, in a real OpenGL window made as the game makes
// its display (its renderer thread count included), paced to 75 Hz; each
// frame's work is timed from the scene's begin to the swap, wall time. The
// cases alternate, round after round, and each prints the median and 90th
// percentile frame over its rounds and its ratio to the picture alone:
//
//   case <name> median <ms> p90 <ms> ratio <x>
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/fill_cost_bench [rounds]
#include <irrlicht.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/x11_window.h"
#include "engine/resources/quad_renderer.h"
#include "engine/shell/renderer_threads.h"
#include "bench/frame_stats.h"

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr float kStepMs = 1000.0f / 75.0f;
constexpr int kWarmFrames = 30;
constexpr int kMeasuredFrames = 150;
constexpr int kDefaultRounds = 3;
// The page as stored (turned a quarter on the screen: 784 x 596).
constexpr int kPageWidth = 596;
constexpr int kPageHeight = 784;
constexpr float kQuarterTurn = -1.5707963f;
// Translucent texels of the page: a corner of 24 x 25, as few as the
// trophies page has.
constexpr int kTranslucentCorner = 24;
constexpr irr::u8 kHalfAlpha = 128;

irr::video::ITexture* MakeTexture(irr::video::IVideoDriver* driver, const char* name, int width,
                                  int height, bool translucentCorner) {
  irr::video::IImage* image = driver->createImage(
      irr::video::ECF_A8R8G8B8, irr::core::dimension2du(irr::u32(width), irr::u32(height)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool clear = translucentCorner && x < kTranslucentCorner && y <= kTranslucentCorner;
      image->setPixel(irr::u32(x), irr::u32(y),
                      irr::video::SColor(clear ? 0 : 255, (x * 3) & 255, y & 255, (x + y) & 255));
    }
  irr::video::ITexture* texture = driver->addTexture(name, image);
  image->drop();
  if (texture) bv::SetTextureOpaque(texture, bv::AllTexelsOpaque(texture));
  return texture;
}

// Draws the texture's whole picture centred on the window, turned by angle.
void DrawCentred(irr::video::IVideoDriver* driver, irr::video::ITexture* texture, float angle,
                 irr::u8 alpha) {
  const irr::core::dimension2du size = texture->getOriginalSize();
  const irr::core::vector2df centre(kWindowWidth / 2.0f, kWindowHeight / 2.0f);
  const float halfW = float(size.Width) / 2.0f;
  const float halfH = float(size.Height) / 2.0f;
  const irr::core::vector2df corners[4] = {
      {centre.X - halfW, centre.Y - halfH}, {centre.X + halfW, centre.Y - halfH},
      {centre.X + halfW, centre.Y + halfH}, {centre.X - halfW, centre.Y + halfH}};
  const irr::core::recti source(0, 0, int(size.Width), int(size.Height));
  bv::QuadDraw quad;
  if (bv::BuildImageQuad(texture, corners, source, centre, angle,
                         irr::video::SColor(alpha, 255, 255, 255), true, false, false, false,
                         quad))
    bv::SubmitQuad(driver, quad);
}

struct Case {
  const char* name;
  bool picture;
  irr::video::ITexture* page;  // null: none
  irr::u8 alpha;
  std::vector<double> frames;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  irr::SIrrlichtCreationParameters params;
  params.DriverType = irr::video::EDT_OPENGL;
  params.WindowSize = irr::core::dimension2du(kWindowWidth, kWindowHeight);
  params.Stencilbuffer = false;
  params.Vsync = true;
  irr::IrrlichtDevice* device = nullptr;
  // Mesa's GLX answers some requests with errors the game ignores too.
  bv::InstallXErrorHandler();
  {
    const bv::SoftwareRendererThreads rendererThreads;
    device = irr::createDeviceEx(params);
  }
  if (!device) {
    std::printf("no OpenGL window (run with DISPLAY set, under Xvfb)\n");
    return 1;
  }
  bv::InstallXErrorHandler();
  device->getLogger()->setLogLevel(irr::ELL_NONE);
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  irr::video::ITexture* picture = MakeTexture(driver, "picture", kWindowWidth, kWindowHeight, false);
  irr::video::ITexture* page = MakeTexture(driver, "page", kPageWidth, kPageHeight, true);
  irr::video::ITexture* opaquePage =
      MakeTexture(driver, "opaque page", kPageWidth, kPageHeight, false);
  if (!picture || !page || !opaquePage) return 1;

  std::vector<Case> cases = {{"nothing", false, nullptr, 255, {}},
                             {"picture", true, nullptr, 255, {}},
                             {"picture+page_half_alpha", true, page, kHalfAlpha, {}},
                             {"picture+page", true, page, 255, {}},
                             {"picture+opaque_page", true, opaquePage, 255, {}}};
  const irr::video::SColor black(255, 0, 0, 0);
  for (int round = 0; round < rounds; ++round) {
    for (Case& c : cases) {
      for (int f = 0; f < kWarmFrames + kMeasuredFrames && device->run(); ++f) {
        const double start = bench::WallMs();
        driver->beginScene(true, false, black);
        if (c.picture) DrawCentred(driver, picture, 0.0f, 255);
        if (c.page) DrawCentred(driver, c.page, kQuarterTurn, c.alpha);
        bv::FlushQuads(driver);
        driver->endScene();
        const double work = bench::WallMs() - start;
        if (f >= kWarmFrames) c.frames.push_back(work);
        const double left = start + kStepMs - bench::WallMs();
        if (left > 0) usleep(useconds_t(left * 1000.0));
      }
    }
  }
  for (Case& c : cases) std::sort(c.frames.begin(), c.frames.end());
  const std::vector<double>& alone = cases[1].frames;
  const double pictureMedian = alone.empty() ? 0.0 : alone[alone.size() / 2];
  for (const Case& c : cases) {
    if (c.frames.empty()) continue;
    const double median = c.frames[c.frames.size() / 2];
    const double p90 = c.frames[c.frames.size() * 9 / 10];
    std::printf("case %s median %.2f p90 %.2f ratio %.2f\n", c.name, median, p90,
                pictureMedian > 0.0 ? median / pictureMedian : 0.0);
  }
  bv::DiscardQuads();
  device->drop();
  return 0;
}
