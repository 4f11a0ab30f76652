#pragma once

// How the process's heap gives memory back to the system.
namespace MemoriaProceso {

// Called once at the start of the process, before any window: a page of the sheet frees several
// megabytes when the next one replaces it or its window closes, and allocates them again at the
// next load. By default the allocator hands the top of its heap back to the system as soon as
// 128 KB are free there, so that whether a load finds its memory ready or takes every page of it
// from the system again (a fault for each, the kernel clearing it) depended on what the program
// had done before: the same load ran up to half as slow again after another database had been
// opened. The heap now keeps up to 64 MB free at its top, and blocks below 32 MB come from the
// heap: the state the allocator reaches by itself once a block that large has been freed, fixed
// from the start.
void Ajusta();

// The most memory the process has held in its pages since it started or since ReiniciaPico, in
// megabytes (the resident peak the system keeps; 0 where it does not tell).
double PicoMb();
// What the process holds in its pages now, in megabytes.
double ResidenteMb();
// Starts the peak over from what the process holds now (where the system allows it).
void ReiniciaPico();

} // namespace MemoriaProceso
