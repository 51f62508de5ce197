#include "Editor3D.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "CubeTypeDialogue.h"
#include "EditorDirections.h"
#include "EditorDrawing.h"
#include "src/world/CubeTypeManager.h"
#include "src/world/IndexedWorld.h"
#include "src/world/WorldIndexator.h"
#include "support/FatalReport.h"
#include "support/GLManager.h"
#include "support/Scene3D.h"

namespace {

const int keyF2 = 257, keyF3 = 258;  // held: half-region steps; cube type keys
const int keySpace = ' ', keyDelete = 127;
const int fullWorldRegions = 8;  // F2 with "g": 8 x 8 regions from the heightmap
const float wheelStep = 15, nearestWheelDistance = 0, farthestWheelDistance = 300;
const int menuBoxWidth = 100, menuBoxHeight = 30;  // the "Menu" box, top-right
// The overlay's lines: the cube type's at the top left, above the previews;
// the object type's and the cursor's at the bottom left, a line of the
// demo's font (25 pixels of ink) apart.
const int overlayX = 10, cubeLineY = 10, objectLineFromBottom = 50, cursorLineFromBottom = 80;
// The cursor's cross reaches two cubes, or a fifteenth of the camera's
// distance: about 20 pixels at the editor's field of view of 90 degrees.
const float crossCubes = 2, crossShare = 1.f / 15;

int lowerCase(int key) { return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key; }

bool differOnEveryAxis(const Int3& a, const Int3& b) { return a.x() != b.x() && a.y() != b.y() && a.z() != b.z(); }

// Rounded toward minus infinity, as region indices are.
int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::string latticeText(const Int3& p) {
  return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ", " + std::to_string(p.z()) + ")";
}

// The editor's random numbers: rand(), never seeded, so that a run makes the
// same terrain every time.
int gameRandom() { return std::rand(); }

}  // namespace

Editor3D::Editor3D(WorldIndexator& worldTable, int cubesPerRegion, const std::string& fileName,
                   const EditorDevices& device, CubeTextureTable* textureTable,
                   std::unique_ptr<CubeTypeDialogue> typeDialogue)
    : menus(*this, device.sprites),
      markerSize(worldTable.sizeOneCube * 0.25f),
      worldFileName(fileName),
      placer(worldTable, cubesPerRegion),
      generation(placer, gameRandom),
      table(worldTable),
      types(worldTable.cubeTypes),
      devices(device),
      textures(textureTable),
      dialogue(std::move(typeDialogue)) {}

Editor3D::~Editor3D() = default;

bool Editor3D::held(int keyCode) const { return devices.heldKeys[keyCode]; }

bool Editor3D::dialogueRunning() const { return dialogue && dialogue->isRunning(); }

// ---- Keys ----

void Editor3D::onKey(int key, int objectTypeCount) {
  if (dialogueRunning()) {
    dialogueKey(key);
    return;
  }
  const int c = lowerCase(key);
  if (letterCommand(c, objectTypeCount) || typeCommand(c, objectTypeCount)) return;
  Int3 step = keyDirection(c, viewQuadrant);
  if (held(keyF2)) step = step * (placer.cubesPerRegion() / 2);  // half a region, truncated
  moveCursor(step);
}

bool Editor3D::letterCommand(int c, int objectTypeCount) {
  const bool f2 = held(keyF2);
  switch (c) {
    case keySpace: selectCorner(); return true;
    case 'd': f2 ? clearRegionAtCursor() : removeNearestToCursor(); return true;
    case 'g':
      if (!f2) generateRandomAt(heldVariant(), objectTypeCount);
      else if (!generateFullWorld(fullWorldRegions, objectTypeCount))
        std::cout << "Missing heightmap file '" << generation.heightmapFileName << "': nothing generated" << std::endl;
      return true;
    case 'h': f2 ? computeAllShadows() : computeShadowsHere(); return true;
    case 'i': resetCursor(); return true;
    case 'l': loadWorld(); return true;
    case 's': saveWorld(); return true;
    case 'v': placeObjectOnGround(objectTypeCount); return true;
    case 'x': placeObjectAtCursor(objectTypeCount); return true;
    case keyDelete: f2 ? clearAllRegions() : removeAtCursor(); return true;
    default: return false;
  }
}

bool Editor3D::typeCommand(int c, int objectTypeCount) {
  const bool f3 = held(keyF3), t = held('t') || held('T');
  if (f3 && (c == 'm' || c == 'q')) {
    startDialogue(c == 'm');
    return true;
  }
  if (f3 && c == 'r') {
    removeLastCubeType();
    return true;
  }
  if (c != EditorKey::pageUp && c != EditorKey::pageDown) return false;
  const bool up = c == EditorKey::pageUp;
  if (t) up ? nextObjectType(objectTypeCount) : previousObjectType();
  else if (f3) up ? nextCubeType() : previousCubeType();
  return t || f3;
}

int Editor3D::heldVariant() const {
  for (int variant = 1; variant <= 4; ++variant)
    if (held('0' + variant)) return variant;
  return 0;
}

void Editor3D::dialogueKey(int key) {
  switch (dialogue->onKey(key)) {
    case CubeTypeDialogue::Outcome::Added:
      currentCubeType = types.count() - 1;
      table.dropAllMeshes();
      break;
    case CubeTypeDialogue::Outcome::Modified:
      table.dropAllMeshes();
      break;
    default:
      break;
  }
}

// ---- Mouse and camera ----

void Editor3D::onMouse(const MouseEvent& event, int objectTypeCount) {
  if (event.kind == MOUSE_PRESSED) {
    if (event.button == 3 && viewDistance > nearestWheelDistance) viewDistance -= wheelStep;
    else if (event.button == 4 && viewDistance < farthestWheelDistance) viewDistance += wheelStep;
  }
  const bool onMenuBox =
      event.kind == MOUSE_PRESSED && event.x > devices.viewSize.x() - menuBoxWidth && event.y < menuBoxHeight;
  if (onMenuBox) openRootMenu();
  // What the windows take is theirs alone: a press on a window or on the
  // "Menu" box holds the left button for the windows until it is let go,
  // so dragging a window never turns the camera.
  const bool taken = menus.dispatchMenuEvent(event, objectTypeCount) || onMenuBox;
  if (event.kind == MOUSE_PRESSED && event.button == 0) leftButtonHeldByMenus = taken;
  // The button state is the frame's, read after the event pump: a move
  // made before a press of the same frame is no drag. The pointer is
  // followed in every case, so that the next drag of the camera turns it by
  // its own movement only.
  if (event.kind == MOUSE_DRAGGED || event.kind == MOUSE_MOVED)
    devices.scene.mouseLook(Int2(event.x, event.y),
                            event.kind == MOUSE_DRAGGED && devices.mouseButtons[0] && !leftButtonHeldByMenus && !taken);
  if (event.kind == MOUSE_RELEASED && event.button == 0) leftButtonHeldByMenus = false;
}

void Editor3D::updateCamera(int64_t periodDuration) {
  Scene3D& scene = devices.scene;
  if (devices.mouseButtons[0] && !leftButtonHeldByMenus) {
    viewQuadrant = quadrantOfYaw(scene.camera.yaw);
    viewYaw = float(viewQuadrant) * 90.f + 180.f;
  } else {
    scene.turnCameraTowards(-viewPitch, -viewYaw, -viewRoll, periodDuration);
  }
}

void Editor3D::placeCamera() { devices.scene.placeCamera(cursorPosition(), viewDistance); }

// ---- The script's cube creation ----

bool Editor3D::onKeyWhileOff(int key) {
  if (!isCreationActive) return false;
  creationCorner = creationCorner + keyDirection(key, viewQuadrant);
  if (key == keySpace) isCreationDone = true;
  return true;
}

bool Editor3D::onMouseWhileOff(const MouseEvent& event) {
  if (isCreationActive && (event.kind == MOUSE_DRAGGED || event.kind == MOUSE_MOVED))
    devices.scene.mouseLook(Int2(event.x, event.y), true);
  return isCreationActive;
}

void Editor3D::startCubeCreation(const Float3& position) {
  if (isCreationActive) return;
  isCreationActive = true;
  isCreationDone = false;
  creationStart = creationCorner = placer.latticePoint(position);
}

CubeCreation Editor3D::manageCubeCreation() {
  CubeCreation answer;
  if (!isCreationActive) return answer;
  answer.active = true;
  answer.start = creationStart;
  answer.corner = creationCorner;
  if (isCreationDone) {
    isCreationActive = false;
    answer.done = true;
  }
  return answer;
}

bool Editor3D::createCube(const double first[3], const double second[3], int cubeType) {
  return placer.createCube(first, second, cubeType);
}

// ---- Commands ----

void Editor3D::selectCorner() {
  if (types.count() == 0) return;
  if (!isSelecting) {
    selectionStart = cursor;
    isSelecting = true;
    return;
  }
  isSelecting = false;
  if (differOnEveryAxis(selectionStart, cursor)) placer.placeZones(selectionStart, cursor, currentCubeType);
}

void Editor3D::moveCursor(const Int3& step) { cursor = cursor + step; }

int Editor3D::cubeTypeCount() const { return types.count(); }

std::string Editor3D::cubeTypeTopTexture(int type) const { return types[type].textureName[FACE_TOP]; }

void Editor3D::selectCubeType(int type) {
  if (types.exists(type)) currentCubeType = type;
}

void Editor3D::previousCubeType() {
  if (currentCubeType > 0) --currentCubeType;
}

void Editor3D::nextCubeType() {
  if (currentCubeType < types.count() - 1) ++currentCubeType;
}

bool Editor3D::removeLastCubeType() {
  const int count = types.count();
  if (count == 0) return false;
  // Zones of a removed type could be neither drawn nor saved.
  if (table.zonesUseCubeType(count - 1)) {
    std::cout << "Cube type " << count << " is not removed: zones of the world still use it" << std::endl;
    return false;
  }
  currentCubeType = count >= 2 ? count - 2 : 0;
  types.removeLastCubeType();
  table.dropAllMeshes();
  return true;
}

void Editor3D::startDialogue(bool modify) {
  if (!dialogue || dialogue->isRunning() || (modify && types.count() == 0)) return;
  dialogue->start(modify, currentCubeType);
}

void Editor3D::previousObjectType() {
  if (currentObjectType > 0) --currentObjectType;
}

void Editor3D::nextObjectType(int objectTypeCount) {
  if (currentObjectType < objectTypeCount - 1) ++currentObjectType;
}

void Editor3D::placeObjectAtCursor(int objectTypeCount) {
  if (placer.placeObject(cursor, currentObjectType, objectTypeCount)) reportObjectPlaced(cursor);
}

void Editor3D::placeObjectOnGround(int objectTypeCount) {
  // A key that does nothing without a word looks broken: say why.
  Int3 point;
  if (!placer.groundPoint(cursor.x(), cursor.z(), point)) {
    std::cout << "No script object placed: no ground below the cursor's column (" << cursor.x() << ", "
              << cursor.z() << ")" << std::endl;
    return;
  }
  if (placer.placeObject(point, currentObjectType, objectTypeCount)) reportObjectPlaced(point);
}

void Editor3D::reportObjectPlaced(const Int3& point) const {
  std::cout << "Script object of type " << currentObjectType << " placed at (" << point.x() << ", " << point.y()
            << ", " << point.z() << ")" << std::endl;
}

GenerationTypes Editor3D::generationTypes(int objectTypeCount) const {
  return GenerationTypes{currentCubeType, currentObjectType, objectTypeCount};
}

void Editor3D::generateRandomAt(int variant, int objectTypeCount) {
  generation.generateRandomAt(cursor, generationTypes(objectTypeCount), variant);
}

bool Editor3D::generateFullWorld(int regionsPerSide, int objectTypeCount) {
  return generation.generateFullWorld(cursor, regionsPerSide, generationTypes(objectTypeCount));
}

void Editor3D::addRandomObjects(int regionsPerSide, int objectTypeCount) {
  generation.addRandomObjects(regionsPerSide, generationTypes(objectTypeCount), cursor.x(), cursor.z());
}

void Editor3D::removeAtCursor() { table.removeAt(cursorPosition()); }

void Editor3D::removeNearestToCursor() { table.removeNearest(cursorPosition()); }

void Editor3D::clearRegionAtCursor() { table.clearRegionAt(cursorPosition()); }

void Editor3D::clearAllRegions() { table.resetTable(); }

void Editor3D::clearRegionAt(const Int3& point) { table.clearRegionAt(worldPosition(point)); }

void Editor3D::clearRegionsAround(int half) { clearRegionsAroundCursor(*this, half); }

void Editor3D::fitToContent() { table.fitToContent(); }

void Editor3D::computeShadowsHere() { table.computeShadowsAt(cursorPosition()); }

void Editor3D::computeAllShadows() { table.computeAllShadows(); }

bool Editor3D::saveWorld() { return IndexedWorld::saveWorldFile(worldFileName, table); }

void Editor3D::loadWorld() {
  IndexedWorld::loadWorldFile(worldFileName, table);
  currentCubeType = 0;
}

// ---- Drawing ----

void Editor3D::draw3D() {
  drawEditorSelection(devices.scene, worldPosition(isSelecting ? selectionStart : cursor), cursorPosition(),
                      isSelecting, markerSize);
  // The marker alone is a few pixels wide at the usual distance, and lies
  // under the mouse pointer, in the middle of the view: the cross reaches
  // past it at every wheel distance.
  const float reach = std::max(crossCubes * table.sizeOneCube, viewDistance * crossShare);
  drawEditorCross(devices.scene, cursorPosition(), reach);
}

void Editor3D::drawCreation3D() {
  if (!isCreationActive) return;
  drawEditorSelection(devices.scene, worldPosition(creationStart), worldPosition(creationCorner), true, markerSize);
}

void Editor3D::draw2D(const Font& font, int objectTypeCount) {
  const Int2& view = devices.viewSize;
  drawMenuBox(font, view);
  menus.draw(font, view);
  if (dialogueRunning()) {
    dialogue->draw2D(view, getTimeMilliseconds());
    return;
  }
  drawEditorText(font, cursorLine(), overlayX, view.y() - cursorLineFromBottom);
  drawEditorText(font, objectTypeLine(objectTypeCount), overlayX, view.y() - objectLineFromBottom);
  drawEditorText(font, cubeTypeLine(), overlayX, cubeLineY);
  if (types.count() == 0) return;
  CHECK_MSG(currentCubeType >= 0 && currentCubeType < types.count(),
            "Editor3D::draw2D : current cube type " + std::to_string(currentCubeType) + " of " +
                std::to_string(types.count()));
  // Only the current type's pictures are kept for the preview.
  for (int id = 0; id < types.count(); ++id) {
    types[id].used = true;
    types[id].previewed = id == currentCubeType;
  }
  if (textures != nullptr) drawCubeTypePreview(*textures, currentCubeType);
}

std::string Editor3D::cubeTypeLine() const {
  if (types.count() == 0) return "No cube types";
  return "Cube type " + std::to_string(currentCubeType) + " (0 to " + std::to_string(types.count() - 1) + ")";
}

std::string Editor3D::objectTypeLine(int objectTypeCount) const {
  if (objectTypeCount <= 0) return "No object types";
  return "Object type " + std::to_string(currentObjectType) + " (0 to " + std::to_string(objectTypeCount - 1) + ")";
}

std::string Editor3D::cursorLine() const {
  const int r = placer.cubesPerRegion();
  return "Cursor " + latticeText(cursor) + ", region " +
         latticeText(Int3(floorDiv(cursor.x(), r), floorDiv(cursor.y(), r), floorDiv(cursor.z(), r)));
}
