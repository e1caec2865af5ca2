/*
 * Compiles the two stages, links them and returns the program, which the caller owns and deletes.
 * Each failure path frees the GL objects made so far. The error text is written only on failure,
 * so it is no test of success.
 */
#include "desktop/Shader.h"

#include "desktop/Gl.h"

#include <vector>

namespace engine::desktop {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the driver reports a log length
        // of 0.
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        gl::GetShaderInfoLog(shader, length, nullptr, text.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                text.data();
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex stage has already compiled, so it is released here.
        gl::DeleteShader(vs);
        return 0;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // GL only marks attached shaders for deletion, so they last as long as the program needs them,
    // and both outcomes of the link are covered.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        gl::GetProgramInfoLog(program, length, nullptr, text.data());
        error = std::string("link: ") + text.data();
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::desktop
