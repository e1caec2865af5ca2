/*
 * In AddressSanitizer builds, walks the libraries loaded at the moment of the call and takes a
 * lasting reference on those whose path matches a Mesa driver name. A driver loaded later is not
 * covered, so the call belongs after the driver has come in.
 */
#include "desktop/LeakCheckPins.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine::desktop {

void PinDriverLibrariesForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is reported with an empty name and has nothing to pin.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    for (const std::string& name : loaded) {
        const bool driver = name.find("_dri.so") != std::string::npos ||
                            name.find("libgallium") != std::string::npos ||
                            name.find("libGLX_mesa") != std::string::npos ||
                            name.find("libEGL_mesa") != std::string::npos;
        // A second reference that is never dropped; RTLD_NOLOAD opens nothing new.
        if (driver) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

}  // namespace engine::desktop
