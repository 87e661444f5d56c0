#include "engine/resources/drawing_states.h"

#include <string>

#include "engine/resources/picture_decoder.h"
#include "engine/resources/quad_renderer.h"
#include "engine/resources/texture_without_copy.h"

namespace bv {

namespace {

// Clear, translucent and opaque: each takes drawing states of its own.
const irr::video::SColor kColours[] = {irr::video::SColor(0, 0, 0, 0),
                                       irr::video::SColor(128, 255, 255, 255),
                                       irr::video::SColor(255, 255, 255, 255)};

// Sides of the textures: every pairing of a power of two and not, large
// enough to be filled as the game's pictures are.
const int kSides[][2] = {{64, 64}, {48, 48}, {64, 48}, {48, 64}};

// A translucent picture made the way the game's pictures are made.
irr::video::ITexture* MakeTexture(irr::video::IVideoDriver* driver, int width, int height) {
  DecodedPicture picture;
  picture.name = "drawing states " + std::to_string(width) + "x" + std::to_string(height);
  picture.decoded = true;
  picture.width = width;
  picture.height = height;
  picture.texels.assign(size_t(width) * size_t(height), 0x80FFFFFFu);
  return AddDecodedTexture(driver, picture.name.c_str(), picture);
}

}  // namespace

void PrepareQuadDrawing(irr::video::IVideoDriver* driver) {
  if (!driver) return;
  for (const auto& sides : kSides) {
    const int width = sides[0], height = sides[1];
    irr::video::ITexture* texture = MakeTexture(driver, width, height);
    if (!texture) continue;
    const irr::core::recti whole(0, 0, width, height);
    const irr::core::rectf oneToOne(0.f, 0.f, float(width), float(height));
    const irr::core::rectf twice(0.f, 0.f, float(width) * 2.f, float(height) * 2.f);
    const irr::core::vector2df centre(float(width) * 0.5f, float(height) * 0.5f);
    for (const irr::video::SColor& colour : kColours) {
      for (bool alphaChannel : {true, false}) {
        for (bool additive : {false, true}) {
          // One to one (nearest texels), then scaled and turned (filtered).
          Draw2DImageRotated(driver, texture, oneToOne, whole, centre, 0.0f, colour, alphaChannel,
                             additive, false, false);
          Draw2DImageRotated(driver, texture, twice, whole, centre, 30.0f, colour, alphaChannel,
                             additive, false, false);
          FlushQuads(driver);
        }
      }
    }
    RemoveTexture(driver, texture);
  }
}

void PrepareTextDrawing(irr::video::IVideoDriver* driver,
                        const std::vector<irr::gui::IGUIFont*>& fonts) {
  if (!driver) return;
  // A text is drawn after pictures of every kind: what the driver keeps from
  // the drawing before it (the texture matrix of a picture made as a render
  // target, the blending) is part of the text's drawing state.
  irr::video::ITexture* texture = MakeTexture(driver, 16, 16);
  for (irr::gui::IGUIFont* font : fonts) {
    for (const irr::video::SColor& colour : kColours) {
      for (int before = 0; before < 4; ++before) {
        if (texture && before > 0)
          Draw2DImageRotated(driver, texture, irr::core::rectf(0, 0, 16, 16),
                             irr::core::recti(0, 0, 16, 16), irr::core::vector2df(8, 8), 0.0f,
                             colour, before != 2, before == 3, false, false);
        FlushQuads(driver);
        font->draw(L"0", irr::core::recti(8, 8, 8, 8), colour, false, false, nullptr);
      }
    }
  }
  if (texture) RemoveTexture(driver, texture);
}

}  // namespace bv
