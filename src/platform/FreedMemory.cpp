#include "platform/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvik::platform {

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Arrays up to 32 MB (glibc's largest setting) come from the heap, where a freed one is
    // reused, not from mappings of their own that go back at every free; up to 64 MB free at
    // the heap's top is kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace tarvik::platform
