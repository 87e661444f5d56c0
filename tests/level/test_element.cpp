// Element templates: corner limits, frame lists, particle names, kinds and
// the construction values the level elements copy.
#include <gtest/gtest.h>

#include <string>

#include "engine/level/element.h"
#include "engine/resources/image.h"
#include "engine/resources/sprite.h"
#include "support/null_video.h"

namespace {

// Corners past the twentieth are dropped. GetVertex answers (0, 0) for any index outside
// 0..count-1, negative ones included.
TEST(Element, KeepsTheFirstTwentyCorners) {
  BvElement element;
  for (int i = 0; i < 25; ++i) element.AddVertex(irr::core::vector2df(float(i), float(-i)));
  EXPECT_EQ(element.GetVertexCount(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(element.GetVertex(i), irr::core::vector2df(float(i), float(-i)));
  EXPECT_EQ(element.GetVertex(20), irr::core::vector2df(0, 0)) << "outside the corners";
  EXPECT_EQ(element.GetVertex(-1), irr::core::vector2df(0, 0));
  element.ClearVertices();
  EXPECT_EQ(element.GetVertexCount(), 0);
}

// GetType follows the array order, base 0 up to text 4. Every kind reports the same class name.
TEST(Element, KindsAndClassName) {
  BvElement base;
  BvImageElement image;
  BvAnimElement anim;
  BvParticleElement particle;
  BvTextElement text;
  const BvElement* all[] = {&base, &image, &anim, &particle, &text};
  for (int kind = 0; kind < 5; ++kind) {
    EXPECT_EQ(all[kind]->GetType(), kind);
    EXPECT_STREQ(all[kind]->GetClassName(), "BvElement");
  }
  EXPECT_EQ(base.GetShapeType(), kShapeNone);
  EXPECT_EQ(image.GetBlitMode(), kBlitNormal);
  EXPECT_EQ(anim.GetBlitMode(), kBlitNormal);
  // These are the default construction values the level elements copy.
  EXPECT_EQ(anim.GetAnimType(), 0);
  EXPECT_EQ(anim.GetAnimSpeed(), 10.0f);
  EXPECT_EQ(particle.GetLifetime(), 100.0f);
  EXPECT_EQ(particle.GetEmitterDelay(), 100.0f);
  EXPECT_FLOAT_EQ(particle.GetParticleSize(), 0.1f);
  EXPECT_EQ(particle.GetDirection(), irr::core::vector2df(0.0f, 1.0f));
}

// AddFrame skips null but keeps duplicates: four calls leave three frames, and &a sits at both
// index 0 and index 2.
TEST(Element, FramesIgnoreNullAndAnswerNullOutOfRange) {
  BvSprite a("a"), b("b");
  BvAnimElement anim;
  anim.AddFrame(&a);
  anim.AddFrame(nullptr);
  anim.AddFrame(&b);
  anim.AddFrame(&a);
  EXPECT_EQ(anim.GetFrameCount(), 3);
  EXPECT_EQ(anim.GetFrame(0), &a);
  EXPECT_EQ(anim.GetFrame(2), &a);
  EXPECT_EQ(anim.GetFrame(3), nullptr);
  EXPECT_EQ(anim.GetFrame(-1), nullptr);
}

// A 35-character name is cut to 29, and null resets the name to empty rather than keeping the old
// one.
TEST(Element, ParticleSourceNameKeeps29Characters) {
  BvParticleElement particle;
  EXPECT_STREQ(particle.GetSourceElementName(), "");
  particle.SetSourceElementName(std::string(35, 's').c_str());
  EXPECT_EQ(std::string(particle.GetSourceElementName()), std::string(29, 's'));
  particle.SetSourceElementName(nullptr);
  EXPECT_STREQ(particle.GetSourceElementName(), "");
}

TEST(Element, KerningWithoutFontIsRemembered) {
  BvTextElement text;
  text.SetKerning(3);
  EXPECT_EQ(text.GetKerning(), 3);
  EXPECT_EQ(text.GetFont(), nullptr);
  // With no video device and a null image, SetFontImage loads nothing, yet the stored kerning
  // survives.
  text.SetFontImage(nullptr);  // no device: stays without font
  EXPECT_EQ(text.GetFont(), nullptr);
  EXPECT_EQ(text.GetKerning(), 3);
}

// NullVideo provides the device the font needs to load. Kerning set before the load is applied
// when the font arrives, and later changes go straight to the font.
TEST(Element, KerningReachesTheFontOnceItIsLoaded) {
  bv::test::NullVideo video;
  BvImage fontImage("font");
  fontImage.SetFileName((std::string(QV_BUILD_DIR) + "/data-work/fonts/showcard-font12.png").c_str());
  BvTextElement text("font");
  text.SetKerning(3);
  text.SetFontImage(&fontImage);
  ASSERT_NE(text.GetFont(), nullptr);
  EXPECT_EQ(text.GetFont()->getKerningWidth(), 3) << "kept from before the font";
  text.SetKerning(-2);
  EXPECT_EQ(text.GetFont()->getKerningWidth(), -2);
}

}  // namespace
