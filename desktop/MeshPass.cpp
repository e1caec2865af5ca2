#include "desktop/MeshPass.h"

#include "desktop/Gl.h"
#include "desktop/Shader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <cstddef>

namespace engine::desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 c = uColor.rgb;
    if (uLit != 0) {
        float diffuse = max(dot(normalize(vNormal), uLight), 0.0);
        c *= 0.5 + 0.6 * diffuse;
    }
    fragColor = vec4(min(c, vec3(1.0)), uColor.a);
}
)";

}  // namespace

MeshPass::~MeshPass() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
    }
    if (program_) gl::DeleteProgram(program_);
}

bool MeshPass::Init(std::string& error) {
    program_ = CompileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uModel_ = gl::GetUniformLocation(program_, "uModel");
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    uNormal_ = gl::GetUniformLocation(program_, "uNormal");
    uColor_ = gl::GetUniformLocation(program_, "uColor");
    uLit_ = gl::GetUniformLocation(program_, "uLit");
    uLight_ = gl::GetUniformLocation(program_, "uLight");

    for (int i = 0; i < kMeshShapeCount; ++i) {
        const MeshData data = BuildMesh(static_cast<MeshShape>(i));
        GpuMesh& m = meshes_[static_cast<size_t>(i)];
        gl::GenVertexArrays(1, &m.vao);
        gl::BindVertexArray(m.vao);
        gl::GenBuffers(1, &m.vbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                       data.vertices.data(), GL_STATIC_DRAW);
        gl::GenBuffers(1, &m.ibo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                       data.indices.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        m.indexCount = static_cast<int>(data.indices.size());
    }
    gl::BindVertexArray(0);
    return true;
}

void MeshPass::Draw(const World& world, const Camera& camera) {
    CollectMeshDraws(world, camera, items_);
    if (items_.empty()) return;
    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    // A key light from above and behind a camera that looks down +Z, as the game cameras do.
    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));

    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::Uniform3fv(uLight_, 1, glm::value_ptr(toLight));
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    bool blending = false;
    for (const MeshDrawItem& item : items_) {
        const bool clear = item.color.a < 1.0f;
        if (clear != blending) {
            blending = clear;
            if (clear) {
                gl::Enable(GL_BLEND);
                gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                gl::DepthMask(GL_FALSE);
            }
        }
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        gl::UniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        gl::UniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
        gl::Uniform4fv(uColor_, 1, glm::value_ptr(item.color));
        gl::Uniform1i(uLit_, item.lit ? 1 : 0);
        const GpuMesh& m = meshes_[static_cast<size_t>(item.shape)];
        gl::BindVertexArray(m.vao);
        gl::DrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace engine::desktop
