#pragma once
// The handles a script holds for engine objects (sprites, sounds, models):
// ids, never addresses. A handle names a slot of its table, the slot's
// generation at the time and the kind of table; releasing an object moves its
// slot to the next generation, so a released handle never designates the
// object that later takes the slot, and a sound is never taken for a sprite.
// Handles travel to the script as light user data and are never null.

#include <cstddef>
#include <cstdint>
#include <vector>

// Which table a handle belongs to; 0 is no table, so no handle is null.
enum class HandleKind : uint8_t { Sprite = 1, Sound = 2, Model = 3 };

// The bit layout of a handle, shared by every table.
class HandleCode {
 public:
  static constexpr uint32_t MAX_GENERATION = (1u << 24) - 1;  // a slot at this generation is never reused

  static void* encode(HandleKind kind, uint32_t slot, uint32_t generation);
  // False for anything that is not a handle of `kind`.
  static bool decode(const void* handle, HandleKind kind, uint32_t& slot, uint32_t& generation);
};

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : kind(kind) {}

  // A new handle for `object`, which must not be null.
  void* add(T* object) {
    uint32_t slot;
    if (freeSlots.empty()) {
      slot = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot());
    } else {
      slot = freeSlots.back();
      freeSlots.pop_back();
    }
    slots[slot].object = object;
    return HandleCode::encode(kind, slot, slots[slot].generation);
  }

  // The handle `object` already has, or a new one: an object the engine hands
  // out again (a sound asked for by name twice) keeps one handle.
  void* handleFor(T* object) {
    for (size_t slot = 0; slot < slots.size(); ++slot) {
      if (slots[slot].object == object) return HandleCode::encode(kind, uint32_t(slot), slots[slot].generation);
    }
    return add(object);
  }

  // The object of a live handle of this table; null for anything else.
  T* find(const void* handle) const {
    const Slot* slot = liveSlot(handle);
    return slot != nullptr ? slot->object : nullptr;
  }

  // Forgets a live handle and returns its object; null (and nothing done)
  // for anything else. The handle stays dead for good.
  T* remove(const void* handle) {
    Slot* slot = const_cast<Slot*>(liveSlot(handle));
    if (slot == nullptr) return nullptr;
    T* object = slot->object;
    slot->object = nullptr;
    if (slot->generation < HandleCode::MAX_GENERATION) {
      slot->generation++;
      freeSlots.push_back(static_cast<uint32_t>(slot - slots.data()));
    } else {
      retiredSlots++;  // a new generation would repeat an old handle
    }
    return object;
  }

  // The number of live handles.
  size_t size() const { return slots.size() - freeSlots.size() - retiredSlots; }

  // The objects of the live handles, in the order of their slots.
  std::vector<T*> objects() const {
    std::vector<T*> live;
    for (const Slot& slot : slots)
      if (slot.object != nullptr) live.push_back(slot.object);
    return live;
  }

 private:
  struct Slot {
    T* object = nullptr;  // null while the slot is free
    uint32_t generation = 0;
  };

  const Slot* liveSlot(const void* handle) const {
    uint32_t slot = 0, generation = 0;
    if (!HandleCode::decode(handle, kind, slot, generation) || slot >= slots.size()) return nullptr;
    const Slot& entry = slots[slot];
    return entry.object != nullptr && entry.generation == generation ? &entry : nullptr;
  }

  HandleKind kind;
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;  // reusable slots, each at its next generation
  size_t retiredSlots = 0;          // slots that reached the last generation, never reused
};
