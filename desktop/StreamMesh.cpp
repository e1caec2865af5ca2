/*
 * Holds one vertex array and one buffer that is refilled at each draw with interleaved floats.
 * Init fixes the layout and comes first; until then the draw calls submit no triangles.
 */
#include "desktop/StreamMesh.h"

#include "desktop/Gl.h"

#include <cstdint>

namespace engine::desktop {

// Deleting needs the GL context still current; a mesh that was never set up holds zeros and makes
// no GL call.
StreamMesh::~StreamMesh() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

// Locations follow the list order. For {3, 2, 4} the stride is 9 floats and the byte offsets are
// 0, 12 and 20.
void StreamMesh::Init(std::initializer_list<int> attributeSizes) {
    stride_ = 0;
    for (int n : attributeSizes) stride_ += n;
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    // Bound before the attribute calls, because each of them records the buffer bound at that
    // moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    GLuint location = 0;
    uintptr_t offset = 0;
    for (int n : attributeSizes) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribPointer(location, n, GL_FLOAT, GL_FALSE,
                                static_cast<GLsizei>(stride_ * sizeof(float)),
                                reinterpret_cast<const void*>(offset));
        offset += static_cast<uintptr_t>(n) * sizeof(float);
        ++location;
    }
    gl::BindVertexArray(0);
}

void StreamMesh::DrawTriangles(const std::vector<float>& vertices) {
    if (vertices.empty() || stride_ == 0) return;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                   vertices.data(), GL_STREAM_DRAW);
    // The count is in vertices: 54 floats at a stride of 9 are 6 vertices, or two triangles.
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / stride_));
    gl::BindVertexArray(0);
}

// Tests against the depth already drawn but writes none, so see-through triangles do not hide each
// other.
void StreamMesh::DrawSeeThrough(unsigned program, int viewProjUniform, const float* viewProj,
                                const std::vector<float>& vertices) {
    gl::UseProgram(program);
    gl::UniformMatrix4fv(viewProjUniform, 1, GL_FALSE, viewProj);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawTriangles(vertices);
    gl::Disable(GL_BLEND);
    // Has to be turned back on, since clearing the depth buffer obeys this mask too.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace engine::desktop
