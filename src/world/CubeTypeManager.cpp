/*
 * Owns the cube types as heap records in a vector whose index is the type id. getCubeType checks
 * the id and sets the type's used flag. Each removal bumps a counter, so holders of ids can tell
 * when an id might now name another type.
 */
#include "CubeTypeManager.h"

#include <iostream>

#include "support/FatalReport.h"

CubeTypeManager* cubeTypeManager = nullptr;

int CubeTypeManager::addCubeType(const CubeFaceNames& names, unsigned char noStretch, unsigned char noDivide,
                                 unsigned char noRandomOffset, bool collidable) {
  std::cout << "Add cube type with " << names[0] << ", etc. and collidable = " << (collidable ? 1 : 0)
            << std::endl;
  types.emplace_back(new CubeType(noStretch, noDivide, noRandomOffset, names, collidable));
  return count() - 1;
}

void CubeTypeManager::appendCubeType(std::unique_ptr<CubeType> type) { types.push_back(std::move(type)); }

CubeType& CubeTypeManager::getCubeType(int id) {
  CHECK_MSG(exists(id), "CubeTypeManager::getCubeType : no cube type " + std::to_string(id) +
                                         " (there are " + std::to_string(count()) + ")");
  CubeType& type = *types[id];
  type.used = true;
  return type;
}

void CubeTypeManager::removeLastCubeType() {
  // Popping an empty list changes nothing, not even the removal count.
  if (types.empty()) return;
  types.pop_back();
  ++removalCount;
}

void CubeTypeManager::clearCubeTypes() {
  // Clearing counts as one removal even when the list was already empty.
  types.clear();
  ++removalCount;
}

void CubeTypeManager::markAllUnused() {
  for (auto& type : types) type->used = false;
}
