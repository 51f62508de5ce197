/*
 * Builds each menu window from its title and turns a pressed row into what it does. A table of
 * fixed windows gives each row either a window to open, named by the row's own text, or an
 * EditorCommands call wrapped in a small adapter that returns an Outcome. Option windows come from
 * generatorOptions, and the cube type window comes from the current type list. dispatchMenuEvent
 * offers an event to the windows newest first. performItem looks the window's kind up again by its
 * title and maps the row index to the row's action, and apply opens the next window before closing
 * the old one. An opener's text must match a table title, an option title or the cube type title,
 * or makeWindow stops with a fatal error.
 */
#include "EditorMenus.h"

#include <cstdint>
#include <limits>

#include "src/editor/Editor3DWorldGeneration.h"
#include "src/editor/EditorCommands.h"
#include "support/FatalReport.h"
#include "support/GLManager.h"

namespace {

typedef EditorMenus::Opening Opening;
typedef EditorMenus::Outcome Outcome;
// Captureless lambdas in the table convert to this plain function pointer; the object type count
// is passed through from dispatchMenuEvent.
typedef Outcome (*ItemAction)(EditorCommands& commands, int objectTypeCount);

const char* const rootTitle = "Menu";
const char* const selectCubeTypeTitle = "Select a cube type";
const char* const missingHeightmapTitle = "Missing heightmap file!";
const char* const cubeTexturesFolder = "cube_textures/";
const char* const currentValueMark = " <= ";

// STAY with no title: apply returns at once and the window keeps its rows.
const Outcome stay{Opening::STAY, nullptr};

// A row of a window whose rows are fixed: it either performs a command,
// which says what becomes of the window, or opens the window titled as the
// row itself.
struct MenuItem {
  const char* text;
  Opening how;        // for a row that opens a window
  ItemAction action;  // for a row that performs a command
};

// With no action, performItem turns the row into Outcome{how, text}, so the row's text is the
// title of the window it opens.
MenuItem opener(const char* title, Opening how) { return {title, how, nullptr}; }
// The row's `how` is never read, because performItem only uses it when the action is null.
MenuItem command(const char* text, ItemAction action) { return {text, Opening::STAY, action}; }

struct MenuWindow {
  const char* title;
  const char* picture;  // shown below the rows, if any
  std::vector<MenuItem> items;
};

// A row that performs one command of the editor.
template <auto commandOf>
Outcome perform(EditorCommands& commands, int) {
  (commands.*commandOf)();
  return stay;
}

// A deleting row: the command, then the table shrunk to what is left.
template <auto commandOf>
Outcome performThenFit(EditorCommands& commands, int) {
  (commands.*commandOf)();
  // Runs after the deletion, once per row press, so the table shrinks to the cubes and objects
  // still there.
  commands.fitToContent();
  return stay;
}

template <int regionsPerSide>
Outcome generateLandscape(EditorCommands& commands, int objectTypeCount) {
  // When generateFullWorld fails, the warning window opens in this window's place, 50 pixels right
  // of and below it; its "Ok" row closes it.
  if (commands.generateFullWorld(regionsPerSide, objectTypeCount)) return stay;
  return {Opening::REPLACING_AS_CHILD, missingHeightmapTitle};
}

template <int variant>
Outcome generateOneRegion(EditorCommands& commands, int objectTypeCount) {
  // The template value goes straight to generateRandomAt: the table uses 0 for the plain region
  // and 1 to 4 for the hillside rows.
  commands.generateRandomAt(variant, objectTypeCount);
  return stay;
}

template <int regionsPerSide>
Outcome addRandomObjects(EditorCommands& commands, int objectTypeCount) {
  commands.addRandomObjects(regionsPerSide, objectTypeCount);
  return stay;
}

template <int half>
Outcome clearAround(EditorCommands& commands, int) {
  // The table uses 4 for the 8x8x8 row and 16 for the 32x32x32 row, since the lattice spans 2 x
  // half regions per axis.
  clearRegionsAroundCursor(commands, half);
  return stay;
}

// Every window with fixed rows. The option windows and the cube type
// selection are made from the settings and the type list.
const MenuWindow menuWindows[] = {
    {rootTitle,
     nullptr,
     {opener("Help", Opening::REPLACING_AS_CHILD), opener("Cube aggregate types", Opening::REPLACING_AS_CHILD),
      opener("Script object types", Opening::REPLACING_AS_CHILD),
      opener("Generate landscapes", Opening::REPLACING_AS_CHILD),
      opener("Generate random objects", Opening::REPLACING_AS_CHILD),
      opener("Delete cubes and objects", Opening::REPLACING_AS_CHILD),
      opener("Shadows calculation", Opening::REPLACING_AS_CHILD),
      opener("Save and load", Opening::REPLACING_AS_CHILD)}},
    {"Help", "menus/editor_box.png", {}},
    {"Cube aggregate types",
     nullptr,
     {opener(selectCubeTypeTitle, Opening::REPLACING_AS_CHILD),
      command("Previous cube type [F3+PgUp]", perform<&EditorCommands::previousCubeType>),
      command("Next cube type [F3+PgDown]", perform<&EditorCommands::nextCubeType>),
      command("Remove last cube type [F3+r]", perform<&EditorCommands::removeLastCubeType>),
      command("Modify current cube type [F3+m]",
              [](EditorCommands& c, int) {
                // Nothing starts while a dialogue runs; modifying also needs at least one cube
                // type, and it passes true where adding passes false.
                if (!c.dialogueRunning() && c.cubeTypeCount() > 0) c.startDialogue(true);
                return stay;
              }),
      command("Add a new cube type [F3+q]",
              [](EditorCommands& c, int) {
                if (!c.dialogueRunning()) c.startDialogue(false);
                return stay;
              })}},
    {"Script object types",
     nullptr,
     {command("Previous script object type [t+PgUp]", perform<&EditorCommands::previousObjectType>),
      command("Next script object type [t+PgDown]",
              [](EditorCommands& c, int objectTypeCount) {
                c.nextObjectType(objectTypeCount);
                return stay;
              })}},
    {"Generate landscapes",
     nullptr,
     {opener("Configure number of additional random cubes", Opening::OVER),
      opener("Configure heightmap accuracy", Opening::OVER), opener("Configure heightmap height factor", Opening::OVER),
      opener("Configure number of custom objects", Opening::OVER), opener("Generate one region", Opening::REPLACING),
      command("Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]",
              generateLandscape<8>),
      command("Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)",
              generateLandscape<32>)}},
    {"Generate one region",
     nullptr,
     {command("One region (32x32 cubes) [g]", generateOneRegion<0>),
      command("One region hillside 1 [Shift+1+g]", generateOneRegion<1>),
      command("One region hillside 2 [Shift+2+g]", generateOneRegion<2>),
      command("One region hillside 3 [Shift+3+g]", generateOneRegion<3>),
      command("One region hillside 4 [Shift+4+g]", generateOneRegion<4>)}},
    {missingHeightmapTitle,
     nullptr,
     {command("Ok",
              [](EditorCommands&, int) {
                // The only row of the warning window closes it, and nothing opens in its place.
                return Outcome{Opening::CLOSE, nullptr};
              })}},
    {"Generate random objects",
     nullptr,
     {opener("Configure number of custom objects", Opening::OVER),
      command("Add random objects on 2x2 regions", addRandomObjects<2>),
      command("Add random objects on 8x8 regions", addRandomObjects<8>),
      command("Add random objects on 32x32 regions", addRandomObjects<32>)}},
    {"Delete cubes and objects",
     nullptr,
     {command("Delete cube or object below cursor [del]", performThenFit<&EditorCommands::removeAtCursor>),
      command("Delete the nearest cube or object in region [d]",
              performThenFit<&EditorCommands::removeNearestToCursor>),
      command("Clear all cubes and objects in current region [F2+d]",
              performThenFit<&EditorCommands::clearRegionAtCursor>),
      command("Clear all cubes and objects in 8x8x8 regions around cursor", clearAround<4>),
      command("Clear all cubes and objects in 32x32x32 regions around cursor", clearAround<16>),
      // What F2 with Delete does.
      command("Clear all cubes and objects in all regions [F2+del]", perform<&EditorCommands::clearAllRegions>)}},
    {"Shadows calculation",
     nullptr,
     {command("calculate shadows current region [h]", perform<&EditorCommands::computeShadowsHere>),
      command("calculate shadows all regions [F2+h]", perform<&EditorCommands::computeAllShadows>)}},
    {"Save and load",
     nullptr,
     {command("Save world into world.dat [s]", perform<&EditorCommands::saveWorld>),
      command("Load world from world.dat [l]", perform<&EditorCommands::loadWorld>)}},
};

// Linear search, first match wins; makeWindow and performItem try this table before the option
// titles.
const MenuWindow* findMenuWindow(const std::string& title) {
  for (const MenuWindow& window : menuWindows)
    if (title == window.title) return &window;
  return nullptr;
}

// Reached only for titles absent from menuWindows, so a fixed window's title would hide an option
// of the same name.
const GeneratorOption* findOption(const std::string& title) {
  for (const GeneratorOption& option : generatorOptions)
    if (title == option.title) return &option;
  return nullptr;
}

}  // namespace

void clearRegionsAroundCursor(EditorCommands& commands, int half) {
  // Example: half 4 gives a = -4..3, so 8 steps per axis and 512 calls; if R were 32, x would run
  // from cursor - 128 to cursor + 96.
  const Int3 cursor = commands.cursorPoint();
  const int64_t r = commands.cubesPerRegion();
  for (int a = -half; a < half; ++a)
    for (int b = -half; b < half; ++b)
      for (int c = -half; c < half; ++c) {
        // `r` is int64_t, so each product and sum is computed in 64 bits and cannot overflow int
        // before the range test.
        const int64_t point[3] = {cursor.x() + a * r, cursor.y() + b * r, cursor.z() + c * r};
        bool inRange = true;
        for (int64_t p : point)
          inRange = inRange && p >= std::numeric_limits<int>::min() && p <= std::numeric_limits<int>::max();
        // Each coordinate must fit in int, or Int3 could not hold it; such a point is skipped
        // rather than wrapped onto another region.
        if (inRange) commands.clearRegionAt(Int3(point[0], point[1], point[2]));
      }
  // One fit for all regions cleared, not one per region.
  commands.fitToContent();
}

EditorMenus::EditorMenus(EditorCommands& editorCommands, SpriteManager& spriteManager)
    : commands(editorCommands), sprites(spriteManager) {}

// No parent, so the window opens at (100, 50); pushed last, it is on top and answers first.
void EditorMenus::openRootMenu() { windows.push_back(makeWindow(rootTitle, nullptr)); }

// Newest first: the window drawn on top takes what lands on it. A press on
// a window that answers nothing (its picture, a row's margin) stops there
// too, so that it never reaches a window hidden under it.
bool EditorMenus::dispatchMenuEvent(const MouseEvent& event, int objectTypeCount) {
  // Left (0) and right (2) only, the same buttons EditorWindow reacts to.
  const bool press = event.kind == MOUSE_PRESSED && (event.button == 0 || event.button == 2);
  for (size_t i = windows.size(); i-- > 0;) {
    EditorWindow& window = *windows[i];
    const bool pressOnIt = press && window.covers(Int2(event.x, event.y));  // before a row closes it
    const int answer = window.handleEvent(event);
    // A drag on a window that is not being dragged also answers NONE and goes on to the next
    // window.
    if (answer == EditorWindow::NONE) {
      if (pressOnIt) return true;
      continue;  // a release goes on to every window
    }
    // close erases and destroys the window, so `window` must not be used after it; the loop
    // returns straight away.
    if (answer == EditorWindow::CLOSE) close(window);
    // CLOSE is -100 and CONSUMED is -2, so only a row index reaches performItem, which may itself
    // close this window.
    if (answer >= 0) performItem(window, answer, objectTypeCount);
    return true;  // a drag (CONSUMED) too
  }
  return false;
}

void EditorMenus::layOut(const Font& font, const Int2& screen) {
  for (const std::unique_ptr<EditorWindow>& window : windows) window->layOut(font, screen);
}

void EditorMenus::draw(const Font& font, const Int2& screen) {
  for (const std::unique_ptr<EditorWindow>& window : windows) window->draw(font, screen);
}

// `parent` only places the new window; lookup order is fixed table, option window, then cube type
// selection.
std::unique_ptr<EditorWindow> EditorMenus::makeWindow(const std::string& title, const EditorWindow* parent) {
  std::unique_ptr<EditorWindow> window(new EditorWindow(parent, title, sprites));
  if (const MenuWindow* kind = findMenuWindow(title)) {
    for (const MenuItem& item : kind->items) window->addItem(item.text);
    if (kind->picture != nullptr) window->setPicture(kind->picture);
  } else if (const GeneratorOption* option = findOption(title)) {
    // `setting` is a pointer to member of the settings; every choice whose value equals the
    // current value gets the " <= " mark.
    const int current = commands.generatorSettings().*(option->setting);
    for (const GeneratorOption::Choice& choice : option->choices)
      window->addItem(std::string(choice.text) + (choice.value == current ? currentValueMark : ""));
  } else if (title == selectCubeTypeTitle) {
    // One icon row per type, labelled with its index, so the pressed row index is the type number.
    for (int type = 0; type < commands.cubeTypeCount(); ++type)
      window->addIconItem(cubeTexturesFolder + commands.cubeTypeTopTexture(type), std::to_string(type));
  } else {
    FATAL_ERROR("EditorMenus : no menu window is titled \"" + title + "\"");
  }
  return window;
}

void EditorMenus::performItem(EditorWindow& window, int item, int objectTypeCount) {
  if (const MenuWindow* kind = findMenuWindow(window.title)) {
    // The row index must lie inside the fixed rows the window was built from.
    CHECK_MSG(size_t(item) < kind->items.size(),
              "EditorMenus : window \"" + window.title + "\" has no row " + std::to_string(item));
    const MenuItem& row = kind->items[size_t(item)];
    // An opener row yields {how, text}, so its own text is passed on as the new window's title.
    apply(window, row.action != nullptr ? row.action(commands, objectTypeCount) : Outcome{row.how, row.text});
  } else if (const GeneratorOption* option = findOption(window.title)) {
    CHECK_MSG(size_t(item) < option->choices.size(),
              "EditorMenus : window \"" + window.title + "\" has no row " + std::to_string(item));
    // The setting changes, then the option window closes, so a stale " <= " mark is never shown.
    commands.generatorSettings().*(option->setting) = option->choices[size_t(item)].value;
    close(window);
  } else if (window.title == selectCubeTypeTitle) {
    // The list may have shrunk since the window opened.
    if (item < commands.cubeTypeCount()) commands.selectCubeType(item);
  }
}

// The new window is pushed before the old one is closed. Windows live behind unique_ptr, so
// growing the vector leaves `window` valid, and makeWindow reads `&window` only to place the
// child.
void EditorMenus::apply(EditorWindow& window, const Outcome& outcome) {
  switch (outcome.how) {
    case Opening::STAY:
      return;
    case Opening::CLOSE:
      close(window);
      return;
    case Opening::OVER:
      windows.push_back(makeWindow(outcome.title, nullptr));
      return;
    case Opening::REPLACING:
      windows.push_back(makeWindow(outcome.title, nullptr));
      close(window);
      return;
    case Opening::REPLACING_AS_CHILD:
      windows.push_back(makeWindow(outcome.title, &window));
      close(window);
      return;
  }
}

// Matches by address and removes one entry at most; a window no longer listed is ignored. Erasing
// destroys it, releasing its sprites.
void EditorMenus::close(const EditorWindow& window) {
  for (auto it = windows.begin(); it != windows.end(); ++it)
    if (it->get() == &window) {
      windows.erase(it);
      return;
    }
}
