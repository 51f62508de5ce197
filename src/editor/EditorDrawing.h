#pragma once
// What the editor draws: red wire markers in the 3D view, and its 2D
// overlay (the "Menu" box, counters, the previews of a cube type's faces).
// Every OpenGL call of the editor is here.

#include <string>

#include "support/BasicVector.h"

class CubeTextureTable;
class Font;
class Scene3D;

// A red wire box of `size` around `centre`, in the view of `scene`'s last
// apply; the colour and the filled, culled, textured state come back after.
void drawEditorWireBox(const Scene3D& scene, const Float3& centre, const Float3& size);
// The wire cubes of edge `markerSize` at the world points `first` and, when
// `withBox`, at `second`, with the wire box between the two.
void drawEditorSelection(const Scene3D& scene, const Float3& first, const Float3& second, bool withBox,
                         float markerSize);
// Three red lines through `centre`, `reach` long on either side along x, y
// and z, drawn over everything: the cursor shows through the ground and
// beside the mouse pointer, which stands over the middle of the view.
void drawEditorCross(const Scene3D& scene, const Float3& centre, float reach);
// A translucent black box over the top-right 100 x 30 pixels with "Menu".
void drawMenuBox(const Font& font, const Int2& viewSize);
// `text` in white with its top-left corner at (x, y).
void drawEditorText(const Font& font, const std::string& text, int x, int y);
// The six face textures of `typeId`, 25 x 25, down the left edge (loaded
// when they are not).
void drawCubeTypePreview(CubeTextureTable& textures, int typeId);
