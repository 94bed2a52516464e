// SPDX-License-Identifier: MIT
#include "fake/fake_resources.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/resources.h"

FakeResourcesState FakeResources;

// The opaque handle is the entry itself.
struct Resource : FakeResourceEntry {};

void FakeResetResources() {
  FakeResources = {};
}

// A repeated type and id replaces the bytes and clears BytesUnavailable instead of adding a second
// entry.
void FakeAddResource(uint16_t type, uint16_t id, const std::vector<uint8_t>& bytes) {
  for (FakeResourceEntry& e : FakeResources.Entries) {
    if (e.Type == type && e.Id == id) {
      e.Bytes = bytes;
      e.BytesUnavailable = false;
      return;
    }
  }
  FakeResources.Entries.push_back({type, id, bytes, false});
}

void FakeAddResource(uint16_t type, uint16_t id, const void* bytes, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  FakeAddResource(type, id, std::vector<uint8_t>(p, p + size));
}

// Reads n bytes starting at offset at, little-endian: bytes 34 12 with n of 2 give 0x1234.
static uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

bool FakeLoadBundle(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 12-byte header holds a four-byte tag, a four-byte value that must be 1, and the entry
  // count. Each 12-byte entry that follows holds type and id (2 bytes each), then offset and size
  // (4 bytes each).
  if (b.size() < 12 || std::memcmp(b.data(), "DRVB", 4) != 0 || Le(b, 4, 4) != 1) return false;
  const uint32_t count = Le(b, 8, 4);
  // 64-bit sums keep a large count or offset from wrapping past the size checks.
  if (12 + uint64_t(count) * 12 > b.size()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 12 + size_t(i) * 12;
    const uint32_t offset = Le(b, at + 4, 4), size = Le(b, at + 8, 4);
    // A bad entry fails the load, but the entries before it stay added.
    if (uint64_t(offset) + size > b.size()) return false;
    FakeAddResource(uint16_t(Le(b, at, 2)), uint16_t(Le(b, at + 2, 2)),
                    std::vector<uint8_t>(b.begin() + offset, b.begin() + offset + size));
  }
  return true;
}

const Resource* FindProgramResource(uint16_t type, uint16_t id) {
  // Every lookup is logged, misses included.
  FakeResources.Lookups.push_back({type, id});
  for (const FakeResourceEntry& e : FakeResources.Entries) {
    if (e.Type == type && e.Id == id) return static_cast<const Resource*>(&e);
  }
  return nullptr;
}

// Counts the bytes even when BytesUnavailable hides them from ResourceBytes.
uint32_t ResourceSize(const Resource* resource) {
  return resource ? static_cast<uint32_t>(resource->Bytes.size()) : 0;
}

const void* ResourceBytes(const Resource* resource) {
  if (!resource || resource->BytesUnavailable) return nullptr;
  // An empty resource still has an address, as a real module's would.
  return resource->Bytes.empty() ? static_cast<const void*>(resource) : resource->Bytes.data();
}
