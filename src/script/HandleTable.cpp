/*
 * Packs and unpacks the 64-bit handle word shared by every handle table; the tables check slot
 * range and generation themselves.
 */
#include "HandleTable.h"

// Bits 56 to 63 hold the kind, 32 to 55 the generation, 0 to 31 the slot.
static_assert(sizeof(void*) == sizeof(uint64_t), "handles need 64-bit light user data");

void* HandleCode::encode(HandleKind kind, uint32_t slot, uint32_t generation) {
  uint64_t code = uint64_t(kind) << 56 | uint64_t(generation & MAX_GENERATION) << 32 | slot;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(code));
}

bool HandleCode::decode(const void* handle, HandleKind kind, uint32_t& slot, uint32_t& generation) {
  uint64_t code = reinterpret_cast<uintptr_t>(handle);
  // The top byte must equal the kind, so a handle of another table, or a null pointer (kind 0), is
  // refused.
  if (code >> 56 != uint64_t(kind)) return false;
  generation = uint32_t(code >> 32) & MAX_GENERATION;
  slot = uint32_t(code);
  return true;
}
