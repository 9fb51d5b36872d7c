#pragma once

namespace tarvik::platform {

// Keeps the memory a long list or report frees for the next one to use, instead of handing it
// back to the system: a list of 100,000 parties frees some 60 MB of small texts and row arrays at
// once, and taking that memory again at the next read (each page faulted in and cleared anew)
// cost as much as a third of the read. Called once at the start of a program; nothing on a
// system whose allocator is not glibc's.
void keepFreedMemory();

} // namespace tarvik::platform
