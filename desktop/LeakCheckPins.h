#pragma once
// Sanitizer builds only: keeps the GL driver's libraries mapped until the process ends. The
// driver unloads them at exit, before LeakSanitizer reports, and a leak inside an unloaded
// library has no name the suppression file could match. Does nothing in other builds.
namespace engine::desktop {

void PinDriverLibrariesForLeakCheck();

}  // namespace engine::desktop
