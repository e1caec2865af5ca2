#pragma once
#include <string>

namespace engine::desktop {

// Compiles and links a GL program; 0 with the compiler's log in `error` on failure.
unsigned CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::desktop
