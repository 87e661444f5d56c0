// On-demand art decoded off the main thread and drawn on real OpenGL (on a
// private Xvfb) shows the right way up.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/level/level_manager.h"
#include "engine/resources/image.h"
#include "engine/resources/quad_renderer.h"
#include "engine/resources/render_savings.h"
#include "support/gl_texture_fixture.h"

namespace {

// "art*" on demand, the rest with the scene.
BvTextureNeed NeedByName(const BvImage& image) {
  // The name is copied so the prefix check runs on a std::string. rfind with position 0 can only
  // match at the start, so "artrows" is on demand and "myart" is not.
  const std::string name = image.GetName();
  return name.rfind("art", 0) == 0 ? BvTextureNeed::kOnDemand : BvTextureNeed::kWithScene;
}

// SetUp opens a 32 by 32 window, so screen row y is GL row 31 - y in the reads below.
class OnDemandTexturesPixelsTest : public bv::test::GlTextureFixture {
 protected:
  void SetUp() override { OpenDevice(32, 32, "on_demand_pixels"); }
  // The manager is reset before the fixture's own TearDown runs, so it never outlives what the
  // fixture closes. Render savings go back on for whichever test runs next.
  void TearDown() override {
    manager.reset();
    bv::SetRenderSavings(true);
    GlTextureFixture::TearDown();
  }
  // It is held by the fixture rather than the test body, so TearDown still resets it when an
  // ASSERT ends the test early.
  std::unique_ptr<BvLevelManager> manager;
};

TEST_F(OnDemandTexturesPixelsTest, DecodedArtKeepsItsTopRowOnTop) {
  // This is set explicitly, so the result does not hang on a setting left by another test.
  bv::SetRenderSavings(true);
  // The picture is 2 by 2, with row 0 red and row 1 blue. A sprite drawn upside down would swap
  // the two colours read below.
  irr::video::IImage* image =
      driver_->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(2, 2));
  for (irr::u32 x = 0; x < 2; ++x) {
    image->setPixel(x, 0, irr::video::SColor(255, 255, 0, 0));
    image->setPixel(x, 1, irr::video::SColor(255, 0, 0, 255));
  }
  const std::string file = SavePng("rows.png", image);
  const std::string scene = folder_ + "/rows.xml";
  // The image name starts with "art", so NeedByName marks it on demand. The sprite's source
  // rectangle covers the whole 2 by 2 picture.
  std::ofstream(scene) << "<scene><images><image name=\"artrows\"><filename>" << file
                       << "</filename></image></images><sprites><sprite name=\"rows\">"
                       << "<sourceimage>artrows</sourceimage>"
                       << "<sourcerect x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></sprite>"
                       << "</sprites></scene>";
  manager = std::make_unique<BvLevelManager>(nullptr, false);
  manager->SetTextureNeeds(NeedByName);
  ASSERT_TRUE(manager->LoadScene(scene.c_str()));
  // Held before drawing and released at the end of the test.
  manager->HoldOnDemandTextures();
  driver_->beginScene(true, false, irr::video::SColor(255, 0, 0, 0));
  // Screen rows 10 and 11 from the sprite's centre at (11, 11).
  manager->DrawSpriteByName("rows", irr::core::vector2df(11, 11), 0.0f,
                            irr::core::vector2df(1, 1), irr::video::SColor(0xFFFFFFFF), false,
                            false);
  // Queued quads are flushed so the back buffer holds the sprite before glReadPixels reads it.
  bv::FlushQuads(driver_);
  unsigned char top[4] = {0, 0, 0, 0}, bottom[4] = {0, 0, 0, 0};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL counts rows from the bottom, so screen row 10 is GL row 32 - 1 - 10 = 21 and screen row 11
  // is GL row 20.
  glReadPixels(10, 32 - 1 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
  glReadPixels(10, 32 - 1 - 11, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
  driver_->endScene();
  // Only red and blue are checked, as green is 0 in both colours.
  EXPECT_TRUE(top[0] == 255 && top[2] == 0) << "top row red: " << int(top[0]) << "," << int(top[2]);
  EXPECT_TRUE(bottom[0] == 0 && bottom[2] == 255)
      << "bottom row blue: " << int(bottom[0]) << "," << int(bottom[2]);
  manager->ReleaseOnDemandTextures();
}

}  // namespace
