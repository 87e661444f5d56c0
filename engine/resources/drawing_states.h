#pragma once
// Drawing states made ready ahead of their first use. OpenGL drivers that
// build their shaders on demand (Mesa's software renderer among them) do so
// the first time a combination of blending, texture kind, filter, colour
// and shape of quad is drawn; made in the first frame of a dialog, that
// frame took several times its usual length.
//
// These draw into the back buffer for real (a driver makes some of its
// states only for quads it really fills), so they are called only between
// frames: every frame clears or covers each pixel before anything else.
#include <irrlicht.h>

#include <vector>

namespace bv {

// Quads from small textures (each side a power of two or not), made the way
// pictures are made, drawn one to one and scaled and turned, with every
// blending, filter and kind of colour (clear, translucent, opaque) the quad
// renderer uses; the textures are removed after.
void PrepareQuadDrawing(irr::video::IVideoDriver* driver);

// A character in each font, clear, translucent and opaque (the driver draws
// a translucent and an opaque text differently).
void PrepareTextDrawing(irr::video::IVideoDriver* driver,
                        const std::vector<irr::gui::IGUIFont*>& fonts);

}  // namespace bv
