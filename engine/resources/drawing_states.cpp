#include "engine/resources/drawing_states.h"

#include <string>

#include "engine/resources/picture_decoder.h"
#include "engine/resources/quad_renderer.h"
#include "engine/resources/texture_without_copy.h"

namespace bv {

namespace {

// A text's translucent (here clear) and opaque colours take drawing states
// of their own.
const irr::video::SColor kTextColours[] = {irr::video::SColor(0, 0, 0, 0),
                                       irr::video::SColor(255, 255, 255, 255)};

// Sides of the textures: every pairing of a power of two and not.
const int kSides[][2] = {{2, 2}, {3, 3}, {2, 3}, {3, 2}};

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
    // One pixel from one texel (nearest), then from the whole texture scaled
    // and turned (filtered).
    const irr::core::rectf pixel(0.f, 0.f, 1.f, 1.f);
    const irr::core::vector2df centre(0.5f, 0.5f);
    // Clear: the translucent drawing of a dialog fading in (opaque pictures
    // are the screens' own, whose states their first frame makes).
    const irr::video::SColor clear(0, 0, 0, 0);
    for (bool alphaChannel : {true, false}) {
      for (bool additive : {false, true}) {
        Draw2DImageRotated(driver, texture, pixel, irr::core::recti(0, 0, 1, 1), centre, 0.0f,
                           clear, alphaChannel, additive, false, false);
        Draw2DImageRotated(driver, texture, pixel, irr::core::recti(0, 0, width, height), centre,
                           30.0f, clear, alphaChannel, additive, false, false);
      }
    }
    FlushQuads(driver);
    RemoveTexture(driver, texture);
  }
}

void PrepareTextDrawing(irr::video::IVideoDriver* driver,
                        const std::vector<irr::gui::IGUIFont*>& fonts) {
  if (!driver) return;
  // A text is drawn on its own and after a picture: what the driver keeps
  // from the drawing before it (the texture matrix of a picture made as a
  // render target) is part of the text's drawing state.
  irr::video::ITexture* texture = MakeTexture(driver, 16, 16);
  for (irr::gui::IGUIFont* font : fonts) {
    for (const irr::video::SColor& colour : kTextColours) {
      for (bool afterPicture : {false, true}) {
        if (texture && afterPicture)
          Draw2DImageRotated(driver, texture, irr::core::rectf(0, 0, 16, 16),
                             irr::core::recti(0, 0, 16, 16), irr::core::vector2df(8, 8), 0.0f,
                             colour, true, false, false, false);
        FlushQuads(driver);
        font->draw(L"0", irr::core::recti(8, 8, 8, 8), colour, false, false, nullptr);
      }
    }
  }
  if (texture) RemoveTexture(driver, texture);
}

}  // namespace bv
