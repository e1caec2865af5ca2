/*
 * Uploads the built-in shapes once in Init and draws the world's meshes from them as instances.
 * Each shape's vertex array holds its own vertex and index buffers and reads per-instance data
 * from one shared buffer. Draw collects the visible items, groups them into batches, writes one
 * record per item in the same order, then makes one instanced call per batch. The record layout is
 * stated in three places that have to agree: the vertex shader, PointInstances and the loop in
 * Draw that fills instances_.
 */
#include "desktop/MeshPass.h"

#include "desktop/Gl.h"
#include "desktop/Shader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::desktop {
namespace {

// Per instance: the model matrix, its normal matrix, the colour and whether it is lit.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iLit;
uniform mat4 uViewProj;
out vec3 vNormal;
flat out vec4 vColor;
flat out float vLit;
void main() {
    vNormal = iNormal * aNormal;
    vColor = iColor;
    vLit = iLit;
    gl_Position = uViewProj * iModel * vec4(aPosition, 1.0);
}
)";

// A lit surface gets 0.5 of its colour at the least and 1.1 when it faces the light squarely,
// which the final min caps at 1. The normal is normalized here because both interpolation and a
// scaled normal matrix change its length.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
flat in vec4 vColor;
flat in float vLit;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 c = vColor.rgb;
    if (vLit != 0.0) {
        float diffuse = max(dot(normalize(vNormal), uLight), 0.0);
        c *= 0.5 + 0.6 * diffuse;
    }
    fragColor = vec4(min(c, vec3(1.0)), vColor.a);
}
)";

// A matrix attribute takes one location per column: the model matrix fills 2 to 5 and the normal
// matrix 6 to 8, which puts the colour at 9 and the lit flag at 10.
constexpr GLuint kModelLocation = 2, kNormalLocation = 6, kColorLocation = 9, kLitLocation = 10;
// 30 floats, so a record is 120 bytes.
constexpr int kInstanceFloats = 16 + 9 + 4 + 1;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// Points the per-instance attributes of the bound vertex array at the instance buffer,
// starting at instance `first`.
void PointInstances(size_t first) {
    // Instance 3 starts at byte 360, and its colour, 25 floats in, at byte 460. Moving the
    // pointers is how a batch picks its instances, as OpenGL 3.3 has no draw call with a base
    // instance. The instance buffer must be bound to GL_ARRAY_BUFFER, because each pointer call
    // records the buffer bound there.
    const uintptr_t base = first * kInstanceStride;
    auto at = [base](int floats) { return reinterpret_cast<const void*>(base + floats * 4u); };
    for (GLuint c = 0; c < 4; ++c)
        gl::VertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                at(4 * static_cast<int>(c)));
    for (GLuint c = 0; c < 3; ++c)
        gl::VertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                at(16 + 3 * static_cast<int>(c)));
    gl::VertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
    gl::VertexAttribPointer(kLitLocation, 1, GL_FLOAT, GL_FALSE, kInstanceStride, at(29));
}

}  // namespace

// The context has to be current still. Slots left unused by Init hold zero names and are skipped.
MeshPass::~MeshPass() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
    }
    if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
    if (program_) gl::DeleteProgram(program_);
}

bool MeshPass::Init(std::string& error) {
    program_ = CompileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uViewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    uLight_ = gl::GetUniformLocation(program_, "uLight");
    gl::GenBuffers(1, &instanceVbo_);

    // One index covers shape and detail: with three levels, for instance, index 7 would be shape 2
    // at detail 1. MeshOf computes the same index the other way round.
    for (int i = 0; i < kMeshShapeCount * kMeshDetailLevels; ++i) {
        const auto shape = static_cast<MeshShape>(i / kMeshDetailLevels);
        const int detail = i % kMeshDetailLevels;
        // The slots for coarser levels of these shapes stay empty; MeshOf sends such shapes to
        // level 0.
        if (detail > 0 && !IsRound(shape)) continue;
        const MeshData data = BuildMesh(shape, detail);
        GpuMesh& m = meshes_[static_cast<size_t>(i)];
        gl::GenVertexArrays(1, &m.vao);
        gl::BindVertexArray(m.vao);
        gl::GenBuffers(1, &m.vbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                       data.vertices.data(), GL_STATIC_DRAW);
        gl::GenBuffers(1, &m.ibo);
        // The vertex array remembers this binding, so it has to be made while m.vao is bound.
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
        // Bound before PointInstances, or the instance attributes would read from the mesh's
        // vertex buffer.
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint loc = kModelLocation; loc <= kLitLocation; ++loc) {
            gl::EnableVertexAttribArray(loc);
            // Advances the attribute once per instance instead of once per vertex.
            gl::VertexAttribDivisor(loc, 1);
        }
        PointInstances(0);
        m.indexCount = static_cast<int>(data.indices.size());
    }
    gl::BindVertexArray(0);
    return true;
}

MeshPass::GpuMesh& MeshPass::MeshOf(MeshShape shape, int detail) {
    const int level = IsRound(shape) ? std::clamp(detail, 0, kMeshDetailLevels - 1) : 0;
    return meshes_[static_cast<size_t>(static_cast<int>(shape) * kMeshDetailLevels + level)];
}

void MeshPass::Draw(const World& world, const Camera& camera) {
    CollectMeshDraws(world, camera, items_);
    if (items_.empty()) return;
    // Records are written after this, since a batch's `first` and `count` refer to the item order
    // it leaves.
    BatchMeshDraws(items_, batches_);
    instances_.clear();
    instances_.reserve(items_.size() * kInstanceFloats);
    for (const MeshDrawItem& item : items_) {
        // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2,
        // 1, 1) multiplies them by (0.5, 1, 1).
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const float* m = glm::value_ptr(item.model);
        const float* n = glm::value_ptr(normal);
        const float* c = glm::value_ptr(item.color);
        instances_.insert(instances_.end(), m, m + 16);
        instances_.insert(instances_.end(), n, n + 9);
        instances_.insert(instances_.end(), c, c + 4);
        instances_.push_back(item.lit ? 1.0f : 0.0f);
    }
    // Stays bound through the batch loop, where PointInstances needs it; binding a vertex array
    // does not change it.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                   instances_.data(), GL_STREAM_DRAW);

    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    // A key light from above and behind a camera that looks down +Z, as the game cameras do.
    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::Uniform3fv(uLight_, 1, glm::value_ptr(toLight));
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // The view mirrors Z (Camera::ViewMatrix), so outward faces come out clockwise on screen.
    gl::FrontFace(GL_CW);
    // These follow the GL state so that it changes only where batches differ. Blending is switched
    // on at the first see-through batch and stays on until the loop ends, so the opaque batches
    // have to come first.
    bool blending = false, culling = false;
    for (const MeshBatch& batch : batches_) {
        if (batch.seeThrough && !blending) {
            blending = true;
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // See-through surfaces are still tested against depth but do not write it, so they
            // cannot hide one another.
            gl::DepthMask(GL_FALSE);
        }
        if (batch.cullBackFaces != culling) {
            culling = batch.cullBackFaces;
            if (culling)
                gl::Enable(GL_CULL_FACE);
            else
                gl::Disable(GL_CULL_FACE);
        }
        const GpuMesh& m = MeshOf(batch.shape, batch.detail);
        gl::BindVertexArray(m.vao);
        PointInstances(batch.first);
        gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(batch.count));
    }
    // Puts the state back for whatever draws next. The depth mask matters to clearing too: with
    // writes off, a depth clear has no effect.
    gl::BindVertexArray(0);
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace engine::desktop
