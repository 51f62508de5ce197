/*
 * Exercises a table that hands out opaque void* handles for objects of one kind: add gives a
 * handle, find and remove take one, and handleFor returns the handle an object already has. The
 * tests show that a handle encodes a slot and a generation, so a slot that is freed and used again
 * yields a new handle. A table rejects other tables' handles and any pointer it did not hand out,
 * and a slot past its last generation is retired.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/script/HandleTable.h"

namespace {

struct Thing {
  int id;
};

TEST(HandleTable, AReleasedHandleNeverDesignatesTheObjectThatTakesItsSlot) {
  HandleTable<Thing> table(HandleKind::Sprite);
  Thing title{1}, pointer{2};
  void* first = table.add(&title);
  EXPECT_EQ(&title, table.find(first));
  EXPECT_EQ(&title, table.remove(first));
  void* second = table.add(&pointer);  // lands in the slot the first one left
  // The second add takes the slot the first handle used, yet the two handles differ, because the
  // slot's generation moved on when it was released.
  EXPECT_NE(first, second);
  EXPECT_EQ(nullptr, table.find(first)) << "stale";
  EXPECT_EQ(nullptr, table.remove(first)) << "a stale handle releases nothing";
  EXPECT_EQ(&pointer, table.find(second));
  EXPECT_EQ(1u, table.size());
  EXPECT_EQ(&pointer, table.remove(second));
  EXPECT_EQ(nullptr, table.remove(second)) << "released twice";
  EXPECT_EQ(0u, table.size());
}

TEST(HandleTable, OnlyItsOwnLiveHandlesAreFound) {
  HandleTable<Thing> sprites(HandleKind::Sprite), sounds(HandleKind::Sound);
  Thing a{1}, b{2};
  void* sprite = sprites.add(&a);
  void* sound = sounds.add(&b);  // the same slot and generation in another table
  EXPECT_EQ(nullptr, sprites.find(sound));
  EXPECT_EQ(nullptr, sounds.find(sprite));
  EXPECT_EQ(nullptr, sounds.remove(sprite));
  EXPECT_EQ(&b, sounds.find(sound));
  int local = 0;
  for (const void* foreign : {static_cast<const void*>(nullptr), static_cast<const void*>(&local),
                              static_cast<const void*>(&a), reinterpret_cast<const void*>(uintptr_t(1))}) {
    EXPECT_EQ(nullptr, sprites.find(foreign)) << foreign;
  }
  EXPECT_NE(nullptr, sprite) << "no handle is null";
}

TEST(HandleTable, AnObjectHandedOutAgainKeepsItsHandle) {
  HandleTable<Thing> sounds(HandleKind::Sound);
  Thing bell{1}, chime{2};
  void* first = sounds.handleFor(&bell);
  EXPECT_EQ(first, sounds.handleFor(&bell));
  EXPECT_NE(first, sounds.handleFor(&chime));
  EXPECT_EQ(2u, sounds.size());
}

TEST(HandleTable, ASlotAtItsLastGenerationIsNeverReused) {
  HandleTable<Thing> table(HandleKind::Model);
  Thing thing{1};
  std::set<void*> seen;
  for (uint32_t generation = 0; generation <= HandleCode::MAX_GENERATION; ++generation) {
    void* handle = table.add(&thing);
    // Only the first three and last three generations are recorded; checking uniqueness at both
    // ends catches a generation that wraps back to its start.
    if (generation < 3 || generation > HandleCode::MAX_GENERATION - 3) {
      EXPECT_TRUE(seen.insert(handle).second) << "generation " << generation;
    }
    table.remove(handle);
  }
  // The one slot has used every generation, so this add must take a fresh slot; using it again
  // would give back generation 0's handle.
  void* next = table.add(&thing);
  EXPECT_EQ(0u, seen.count(next)) << "the retired slot would repeat the first handle";
  EXPECT_EQ(&thing, table.find(next));
  EXPECT_EQ(1u, table.size());
}

}  // namespace
