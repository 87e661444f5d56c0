#pragma once
// Drawing states made ready ahead of their first use. OpenGL drivers that
// build their shaders on demand (Mesa's software renderer among them) do so
// the first time a combination of blending, texture kind, filter and colour
// is drawn; made in the first frame of a dialog, that frame took several
// times its usual length. Each state made costs memory, so only those the
// dialogs need are made.
//
// These draw into the back buffer for real (a driver makes some of its
// states only for quads it really fills), so they are called only between
// frames: every frame clears or covers each pixel before anything else.
#include <irrlicht.h>

#include <vector>

namespace bv {

// Quads from small textures (each side a power of two or not), made the way
// pictures are made, drawn one to one and scaled and turned, in a clear
// colour with every blending and filter the quad renderer uses for what
// fades in; the textures are removed after.
void PrepareQuadDrawing(irr::video::IVideoDriver* driver);

// A character in each font, clear and opaque (the driver draws a translucent
// and an opaque text differently), on its own and after a picture.
void PrepareTextDrawing(irr::video::IVideoDriver* driver,
                        const std::vector<irr::gui::IGUIFont*>& fonts);

}  // namespace bv
