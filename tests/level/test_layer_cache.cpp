// The level's cached picture against texture loads and releases, on the
// OpenGL driver (on a private Xvfb): the picture holds while the textures its
// elements were drawn from stay as they were, whatever other textures come
// and go (a dialog's pictures over the screen), and is dropped as soon as one
// of its own is replaced or released, so a frame never shows stale pixels;
// the frame that makes a picture is already copied from it.
// Without a display: which differences make a recorded draw differ from the
// pictured one, and which draws a picture may hold.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/level/element.h"
#include "engine/level/layer_cache.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/resources/frame_clear.h"
#include "engine/resources/image.h"
#include "engine/resources/quad_renderer.h"
#include "engine/resources/sprite.h"
#include "engine/resources/texture_manager.h"
#include "engine/shell/globals.h"
#include "support/private_display.h"
#include "support/recording_font.h"

using irr::video::SColor;

namespace {

constexpr int kSide = 128;
// Frames enough for the elements to settle and a picture to be made.
constexpr int kSettleFrames = 60;

const SColor kRed(255, 255, 0, 0);
const SColor kGreen(255, 0, 255, 0);
const SColor kBlue(255, 0, 0, 255);
const SColor kYellow(255, 255, 255, 0);

class LayerCacheTextures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new bv::test::PrivateDisplay();
    if (!display_->Ok()) return;
    device_ = bv::test::CreateGlDevice(kSide, kSide);
  }
  static void TearDownTestSuite() {
    if (device_) device_->drop();
    device_ = nullptr;
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(display_->Ok()) << "Xvfb did not start";
    ASSERT_NE(device_, nullptr) << "no OpenGL device on the private X server";
    previousDriver_ = g_Driver;
    previousTextures_ = g_TextureManager;
    g_Driver = device_->getVideoDriver();
    g_TextureManager = new BvTextureManager();
    manager_ = std::make_unique<BvLevelManager>(nullptr, true);
    manager_->SetLayerCaching(true);
    // A red back covering the window and a green square over its middle:
    // together more than a screen's worth, so they are pictured.
    BvImageElement* back = AddImage("back", Plain("red", kSide, kRed), kSide);
    BvImageElement* square = AddImage("square", Plain("green", 64, kGreen), 64);
    manager_->LoadImageTextures();
    auto* level = new BvLevel("level");
    manager_->GetLevels()->AddObject(level);
    // World (-336, 236) is the window's centre (64, 64).
    Place(level, back, 0);
    Place(level, square, 1);
  }

  void TearDown() override {
    manager_.reset();
    delete g_TextureManager;
    g_TextureManager = previousTextures_;
    g_Driver = previousDriver_;
  }

  // A driver texture of side by side pixels of one colour, named name.
  static std::string Plain(const std::string& name, int side, SColor colour) {
    irr::video::IVideoDriver* driver = device_->getVideoDriver();
    if (!driver->findTexture(name.c_str())) {
      irr::video::IImage* image = driver->createImage(
          irr::video::ECF_A8R8G8B8, irr::core::dimension2du(irr::u32(side), irr::u32(side)));
      image->fill(colour);
      driver->addTexture(name.c_str(), image);
      image->drop();
    }
    return name;
  }

  BvImageElement* AddImage(const char* name, const std::string& file, int side) {
    auto* image = new BvImage(name);
    image->SetFileName(file.c_str());
    manager_->GetImages()->AddObject(image);
    auto* sprite = new BvSprite(name);
    sprite->SetImage(image);
    sprite->SetSourceRect(0, 0, side, side);
    manager_->GetSprites()->AddObject(sprite);
    auto* element = new BvImageElement(name);
    element->SetSprite(sprite);
    manager_->GetElements()->AddObject(element);
    return element;
  }

  void Place(BvLevel* level, BvImageElement* source, int layer) {
    auto* element = new BvLevelElement(manager_.get());
    element->SetSourceElement(source);
    element->SetDynType(-1);
    element->SetLayer(layer);
    element->SetPosition(-336.0f, 236.0f);
    level->AddObject(element);
  }

  // One frame as the game's loop draws it; the window's pixel at (x, y)
  // (y down) before the swap.
  SColor Frame(int x = kSide / 2, int y = kSide / 2) {
    irr::video::IVideoDriver* driver = g_Driver;
    EXPECT_TRUE(bv::TheFrameClear().BeginScene(driver, device_->getSceneManager(),
                                               SColor(255, 0, 0, 0)));
    manager_->RenderCurrentLevel(16.0f, false, false);
    bv::FlushQuads(driver);
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, kSide - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    driver->endScene();
    return SColor(rgba[3], rgba[0], rgba[1], rgba[2]);
  }

  bool Pictured() const {
    const BvLayerCache* cache = manager_->GetLayerCache();
    return cache && cache->PicturedElements() > 0;
  }

  // Frames until the level is drawn from its picture; false if it never is.
  bool SettleIntoPicture() {
    for (int f = 0; f < kSettleFrames; ++f) {
      Frame();
      if (Pictured()) return true;
    }
    return false;
  }

  static bool Same(SColor a, SColor b) {
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
  }

  static bv::test::PrivateDisplay* display_;
  static irr::IrrlichtDevice* device_;
  std::unique_ptr<BvLevelManager> manager_;
  irr::video::IVideoDriver* previousDriver_ = nullptr;
  BvTextureManager* previousTextures_ = nullptr;
};

bv::test::PrivateDisplay* LayerCacheTextures::display_ = nullptr;
irr::IrrlichtDevice* LayerCacheTextures::device_ = nullptr;

// The frame that makes the picture is copied from it too, rather than
// drawing every pictured element a second time on the window.
TEST_F(LayerCacheTextures, TheFrameThatMakesThePictureIsDrawnFromIt) {
  const BvLayerCache* cache = manager_->GetLayerCache();
  ASSERT_NE(cache, nullptr);
  for (int f = 0; f < kSettleFrames && cache->PictureTopLayer() < 0; ++f) {
    const SColor centre = Frame();
    if (cache->PictureTopLayer() < 0) continue;
    EXPECT_TRUE(Pictured()) << "the picture's first frame drew its elements again";
    EXPECT_TRUE(Same(centre, kGreen));
  }
  ASSERT_GE(cache->PictureTopLayer(), 0) << "no picture was made";
  EXPECT_TRUE(Same(Frame(2, 2), kRed));
  EXPECT_TRUE(Pictured());
}

TEST_F(LayerCacheTextures, ThePictureHoldsWhileOtherTexturesComeAndGo) {
  ASSERT_TRUE(SettleIntoPicture()) << "the level was never drawn from a picture";
  g_TextureManager->LoadTexture(Plain("blue", 8, kBlue).c_str(), "dialog art", -1);
  EXPECT_TRUE(Same(Frame(), kGreen));
  EXPECT_TRUE(Pictured()) << "a texture of its own was loaded, and the picture was dropped";
  g_TextureManager->Release("dialog art");
  EXPECT_TRUE(Same(Frame(), kGreen));
  EXPECT_TRUE(Pictured()) << "another texture was released, and the picture was dropped";
}

TEST_F(LayerCacheTextures, ThePictureIsDroppedWhenItsOwnTextureIsReplaced) {
  ASSERT_TRUE(SettleIntoPicture()) << "the level was never drawn from a picture";
  g_TextureManager->LoadTexture(Plain("yellow", 64, kYellow).c_str(), "square", -1);
  const SColor centre = Frame();
  EXPECT_FALSE(Pictured()) << "the stale picture was drawn";
  EXPECT_TRUE(Same(centre, kYellow)) << "the square does not show its new texture";
}

TEST_F(LayerCacheTextures, ThePictureIsDroppedWhenItsOwnTextureIsReleased) {
  ASSERT_TRUE(SettleIntoPicture()) << "the level was never drawn from a picture";
  g_TextureManager->Release("square");
  const SColor centre = Frame();
  EXPECT_FALSE(Pictured()) << "the stale picture was drawn";
  EXPECT_TRUE(Same(centre, kRed)) << "the released square still shows";
}

// Alt+Enter rebuilds the display, and the window it gets may hold other
// than 8 bits per channel (here a 16-bit screen): the cache judges the new
// window afresh and draws the level directly there, whatever it found on
// the window before.
TEST(LayerCacheRebuild, ARebuiltDisplaysWindowIsCheckedAgain) {
  irr::video::IVideoDriver* previousDriver = g_Driver;
  BvTextureManager* previousTextures = g_TextureManager;
  g_TextureManager = new BvTextureManager();
  auto manager = std::make_unique<BvLevelManager>(nullptr, true);
  manager->SetLayerCaching(true);
  // Two backs as large as the window, one over the other: worth a picture
  // once they stay the same.
  auto* image = new BvImage("back");
  image->SetFileName("plain-red");
  manager->GetImages()->AddObject(image);
  auto* sprite = new BvSprite("back");
  sprite->SetImage(image);
  sprite->SetSourceRect(0, 0, kSide, kSide);
  manager->GetSprites()->AddObject(sprite);
  auto* source = new BvImageElement("back");
  source->SetSprite(sprite);
  manager->GetElements()->AddObject(source);
  auto* level = new BvLevel("level");
  manager->GetLevels()->AddObject(level);
  for (int layer = 0; layer < 2; ++layer) {
    auto* element = new BvLevelElement(manager.get());
    element->SetSourceElement(source);
    element->SetDynType(-1);
    element->SetLayer(layer);
    element->SetPosition(-336.0f, 236.0f);
    level->AddObject(element);
  }
  // A display as the game makes it: the driver, the texture, the images.
  auto makeDisplay = [&]() -> irr::IrrlichtDevice* {
    irr::IrrlichtDevice* device = bv::test::CreateGlDevice(kSide, kSide);
    if (!device) return nullptr;
    g_Driver = device->getVideoDriver();
    irr::video::IImage* red = g_Driver->createImage(
        irr::video::ECF_A8R8G8B8, irr::core::dimension2du(irr::u32(kSide), irr::u32(kSide)));
    red->fill(kRed);
    g_Driver->addTexture("plain-red", red);
    red->drop();
    manager->LoadImageTextures();
    return device;
  };
  // Frames of the level; whether any was drawn from the picture.
  auto framesPictured = [&](irr::IrrlichtDevice* device) {
    bool pictured = false;
    for (int f = 0; f < kSettleFrames; ++f) {
      EXPECT_TRUE(bv::TheFrameClear().BeginScene(g_Driver, device->getSceneManager(),
                                                 SColor(255, 0, 0, 0)));
      manager->RenderCurrentLevel(16.0f, false, false);
      bv::FlushQuads(g_Driver);
      g_Driver->endScene();
      pictured |= manager->GetLayerCache()->PicturedElements() > 0;
    }
    return pictured;
  };
  {
    bv::test::PrivateDisplay full;
    ASSERT_TRUE(full.Ok()) << "Xvfb did not start";
    irr::IrrlichtDevice* first = makeDisplay();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(framesPictured(first)) << "the 24-bit window never took the picture";
    bv::test::PrivateDisplay sixteen(16);
    ASSERT_TRUE(sixteen.Ok()) << "Xvfb did not start";
    // The rebuild: resources unloaded, the device replaced.
    manager->DropLayerCache();
    g_TextureManager->Clear();
    first->drop();
    irr::IrrlichtDevice* rebuilt = makeDisplay();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(framesPictured(rebuilt)) << "the picture was used on a 16-bit window";
    manager->DropLayerCache();
    g_TextureManager->Clear();
    manager.reset();
    rebuilt->drop();
  }
  delete g_TextureManager;
  g_TextureManager = previousTextures;
  g_Driver = previousDriver;
}

// A 10 by 10 sprite at (100, 50), upright, 1:1, white.
BvLayerDraw SpriteDraw(BvSprite* sprite) {
  BvLayerDraw draw;
  draw.sprite = sprite;
  draw.source = irr::core::recti(0, 0, 10, 10);
  draw.position = irr::core::vector2df(100.0f, 50.0f);
  draw.scale = irr::core::vector2df(1.0f, 1.0f);
  draw.colour = irr::video::SColor(255, 255, 255, 255);
  return draw;
}

TEST(LayerCache, ADrawIsTheSameOnlyWhenEverythingItShowsIsTheSame) {
  BvSprite sprite("sprite");
  BvSprite other("other");
  const BvLayerDraw base = SpriteDraw(&sprite);
  ASSERT_TRUE(base == SpriteDraw(&sprite));
  struct Case {
    const char* what;
    std::function<void(BvLayerDraw&)> change;
  };
  const Case cases[] = {
      {"another sprite", [&](BvLayerDraw& d) { d.sprite = &other; }},
      {"another source rectangle", [](BvLayerDraw& d) { d.source = irr::core::recti(10, 0, 20, 10); }},
      {"moved", [](BvLayerDraw& d) { d.position.X += 1.0f; }},
      {"turned", [](BvLayerDraw& d) { d.angle = 0.1f; }},
      {"scaled", [](BvLayerDraw& d) { d.scale.Y = 2.0f; }},
      {"faded", [](BvLayerDraw& d) { d.colour.setAlpha(128); }},
      {"mirrored", [](BvLayerDraw& d) { d.flipX = true; }},
      {"mirrored upside down", [](BvLayerDraw& d) { d.flipY = true; }},
      {"glowing", [](BvLayerDraw& d) { d.additive = true; }},
      {"another text", [](BvLayerDraw& d) { d.text = L"changed"; }},
      {"another alignment", [](BvLayerDraw& d) { d.alignment = 2; }},
      {"another layer", [](BvLayerDraw& d) { d.layer = 3; }},
  };
  for (const Case& c : cases) {
    BvLayerDraw changed = base;
    c.change(changed);
    EXPECT_FALSE(changed == base) << c.what;
  }
}

TEST(LayerCache, APictureHoldsOnlyUprightOneToOneSpritesOnWholePixelsAndTexts) {
  BvSprite sprite("sprite");
  bv::test::RecordingFont font(40, 10);
  struct Case {
    const char* what;
    std::function<void(BvLayerDraw&)> change;
    bool safe;
  };
  const Case cases[] = {
      {"upright, 1:1, whole pixels", [](BvLayerDraw&) {}, true},
      {"mirrored by a negative scale", [](BvLayerDraw& d) { d.scale.X = -1.0f; }, true},
      {"turned", [](BvLayerDraw& d) { d.angle = 0.25f; }, false},
      {"scaled", [](BvLayerDraw& d) { d.scale = irr::core::vector2df(2.0f, 2.0f); }, false},
      {"half a pixel off", [](BvLayerDraw& d) { d.position.X += 0.5f; }, false},
      {"a text, wherever it is", [&](BvLayerDraw& d) {
         d.font = &font;
         d.text = L"Score";
         d.position.X += 0.5f;
       }, true},
  };
  for (const Case& c : cases) {
    BvLayerDraw draw = SpriteDraw(&sprite);
    c.change(draw);
    EXPECT_EQ(draw.PictureSafe(), c.safe) << c.what;
  }
}

}  // namespace
